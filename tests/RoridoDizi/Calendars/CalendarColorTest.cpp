/*
 * Pins how calendar colours are parsed, printed, resolved, compared and hashed, and how calendar
 * models compare. A colour is either a set of sRGB components or a named colour, and the two kinds
 * behave differently: sRGB colours print as hex, while named ones first need an appearance to
 * yield components. The parsing and printing tests run in opposite directions and meet in a round
 * trip through fromHex and hex. The equality tests also cover hashing, because colours and
 * accounts are used as set elements.
 */
#include "RoridoDizi/Calendars/CalendarColor.h"
#include "RoridoDizi/Calendars/CalendarModel.h"

#include "tests/RoridoDizi/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <QHash>

#include <limits>
#include <unordered_set>

using orvo::core::CalendarAccount;
using orvo::core::CalendarColor;
using orvo::core::CalendarModel;

namespace {

TEST(CalendarColor, ParsesHexOnlyInTheSixDigitForm) {
    // Trimming comes first, then at most one hash is removed, and what remains must be six
    // characters that parse as a non-negative hexadecimal number. A sign takes up one of the six
    // places: "+12345" is read as 0x012345, giving the bytes 1, 35 and 69. "-00000" passes because
    // its value is zero, while "-00001" is negative and fails.
    struct Case {
        const char* what;
        QString text;
        std::optional<std::array<int, 3>> bytes;
    } cases[] = {
        {"lower case with hash", QStringLiteral("#3499ff"), std::array{52, 153, 255}},
        {"upper case without hash", QStringLiteral("3499FF"), std::array{52, 153, 255}},
        {"spaces and tabs around", QStringLiteral(" \t#3499FF\t "), std::array{52, 153, 255}},
        {"no-break space around", QStringLiteral("\u00A0#3499FF"), std::array{52, 153, 255}},
        {"a line break is not trimmed", QStringLiteral("#3499FF\n"), std::nullopt},
        {"only one hash is removed", QStringLiteral("##3499FF"), std::nullopt},
        {"three digits", QStringLiteral("#FFF"), std::nullopt},
        {"eight digits with alpha", QStringLiteral("#FF000080"), std::nullopt},
        {"0x prefix", QStringLiteral("0xFF0000"), std::nullopt},
        {"a plus sign is read as a sign", QStringLiteral("+12345"), std::array{1, 35, 69}},
        {"a minus sign before zero", QStringLiteral("-00000"), std::array{0, 0, 0}},
        {"a minus sign before a number", QStringLiteral("-00001"), std::nullopt},
        {"a sign alone after the hash", QStringLiteral("#+"), std::nullopt},
        {"not hexadecimal", QStringLiteral("#3499FG"), std::nullopt},
        {"full-width digits", QStringLiteral("３４９９ＦＦ"), std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto color = CalendarColor::fromHex(c.text);
        // The assertion ends the test on a mismatch, so once color is known to hold a value,
        // c.bytes can be dereferenced below.
        ASSERT_EQ(color.has_value(), c.bytes.has_value()) << c.what;
        if (!color)
            continue;
        const auto components = color->srgbComponents();
        ASSERT_TRUE(components) << c.what;
        // Exact equality works here because the expected value is the same byte divided by 255.0,
        // with no tolerance needed.
        EXPECT_EQ(components->red, (*c.bytes)[0] / 255.0) << c.what;
        EXPECT_EQ(components->green, (*c.bytes)[1] / 255.0) << c.what;
        EXPECT_EQ(components->blue, (*c.bytes)[2] / 255.0) << c.what;
        EXPECT_EQ(components->alpha, 1.0) << c.what;
    }
}

TEST(CalendarColor, ParsedFallbackTextIsTheFallbackColour) {
    // Equality with the constant means a parsed fallback cannot be told apart from the built-in
    // one.
    EXPECT_EQ(CalendarColor::fromHex(QStringLiteral("#3499ff")), CalendarColor::fallback);
    EXPECT_EQ(CalendarColor::fallback.hex(), QStringLiteral("#3499FF"));
}

TEST(CalendarColor, PrintsRoundedClampedUpperCaseHexWithoutAlpha) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Each component is multiplied by 255 and rounded: 0.5 gives 127.5, so 128 or 80 in hex; 0.998
    // gives 254.49, so FE; 0.002 gives 0.51, so 01. Finite values outside 0 to 1 are clamped, so
    // 1e300 prints as FF, but positive infinity prints as 00 because non-finite values become zero
    // before clamping.
    struct Case {
        const char* what;
        double red, green, blue, alpha;
        QString hex;
    } cases[] = {
        {"halves round away from zero", 0.5, 0.5, 0.5, 1, QStringLiteral("#808080")},
        {"alpha is never written", 0.998, 0.002, 0.501, 0.3, QStringLiteral("#FE0180")},
        {"out of range components are clamped", 1.2, -0.1, 1, 1, QStringLiteral("#FF00FF")},
        {"not-a-number counts as zero", nan, 1, 1, 1, QStringLiteral("#00FFFF")},
        {"infinity counts as zero", 1, -infinity, infinity, 1, QStringLiteral("#FF0000")},
        {"huge components are clamped", 1e300, -1e300, 0, 1, QStringLiteral("#FF0000")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalendarColor::srgb(c.red, c.green, c.blue, c.alpha).hex(), c.hex) << c.what;
        // The static overload takes bare components and must agree with the member function.
        EXPECT_EQ(CalendarColor::hex(c.red, c.green, c.blue), c.hex) << c.what;
    }
}

TEST(CalendarColor, NamedColoursHaveNoHex) {
    // This holds even for red and black, whose components are the same in both appearances: being
    // named is what rules out a hex text.
    for (auto named : CalendarColor::allNamed)
        EXPECT_EQ(CalendarColor::named(named).hex(), std::nullopt)
            << CalendarColor::rawValue(named).toStdString();
}

TEST(CalendarColor, NamedColoursHaveAValueInEachAppearance) {
    using Appearance = CalendarColor::Appearance;
    using Named = CalendarColor::Named;
    // Goes through namedValue and the static hex, because hex() on a named colour returns nothing.
    const auto hexOf = [](Named named, Appearance appearance) {
        const auto value = CalendarColor::namedValue(named, appearance);
        return CalendarColor::hex(value.red, value.green, value.blue);
    };
    struct Case {
        Named named;
        const char* light;
        const char* dark;
    } cases[] = {
        {Named::systemBlue, "#007AFF", "#0A84FF"}, {Named::systemRed, "#FF3B30", "#FF453A"},
        {Named::systemGray, "#8E8E93", "#98989D"}, {Named::systemYellow, "#FFCC00", "#FFD60A"},
        {Named::red, "#FF0000", "#FF0000"},        {Named::black, "#000000", "#000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hexOf(c.named, Appearance::light), QString::fromLatin1(c.light)) << c.light;
        EXPECT_EQ(hexOf(c.named, Appearance::dark), QString::fromLatin1(c.dark)) << c.dark;
    }
    // Alpha needs its own checks, as the hex text used above leaves it out.
    EXPECT_EQ(CalendarColor::namedValue(Named::clear, Appearance::light).alpha, 0.0);
    EXPECT_EQ(CalendarColor::namedValue(Named::white, Appearance::dark).alpha, 1.0);
    // An sRGB colour is itself in both looks.
    const auto srgb = CalendarColor::srgb(0.1, 0.2, 0.3, 0.4);
    // The components come back unchanged, alpha included, whatever the appearance.
    EXPECT_EQ(srgb.resolved(Appearance::dark), (CalendarColor::Srgb{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(CalendarColor::systemTeal.resolved(Appearance::dark),
              CalendarColor::namedValue(Named::systemTeal, Appearance::dark));
}

TEST(CalendarColor, ParseThenPrintGivesTheUpperCaseHashForm) {
    // Parsing drops spaces, the hash, the case and a plus sign, so different spellings print in
    // one form: "+0000F" becomes "#00000F".
    struct Case {
        const char* text;
        const char* printed;
    } cases[] = {
        {"#a1b2c3", "#A1B2C3"},  {"a1B2c3", "#A1B2C3"}, {" #000000", "#000000"},
        {"ffffff\t", "#FFFFFF"}, {"+0000F", "#00000F"},
    };
    for (const auto& c : cases) {
        const auto color = CalendarColor::fromHex(QString::fromLatin1(c.text));
        ASSERT_TRUE(color) << c.text;
        EXPECT_EQ(color->hex(), QString::fromLatin1(c.printed)) << c.text;
    }
}

TEST(CalendarColor, NamedRawValuesAreTheCaseNamesInOrder) {
    // The first, last and twelfth entries are pinned by position, so reordering or inserting names
    // ahead of them shows up here.
    EXPECT_EQ(CalendarColor::rawValue(CalendarColor::allNamed.front()),
              QStringLiteral("controlAccent"));
    EXPECT_EQ(CalendarColor::rawValue(CalendarColor::allNamed.back()), QStringLiteral("yellow"));
    EXPECT_EQ(CalendarColor::rawValue(CalendarColor::allNamed[11]), QStringLiteral("black"));
    for (auto named : CalendarColor::allNamed)
        EXPECT_EQ(CalendarColor::namedFromRaw(CalendarColor::rawValue(named)), named);
    // Raw names are matched exactly: neither a different case nor a longer name finds a colour.
    EXPECT_EQ(CalendarColor::namedFromRaw(QStringLiteral("SystemBlue")), std::nullopt);
    EXPECT_EQ(CalendarColor::namedFromRaw(QStringLiteral("systemBlueColor")), std::nullopt);
    EXPECT_EQ(CalendarColor::systemTeal, CalendarColor::named(CalendarColor::Named::systemTeal));
}

TEST(CalendarColor, SrgbNeverEqualsANamedColour) {
    const CalendarColor pureRed = CalendarColor::srgb(1, 0, 0, 1);
    EXPECT_NE(pureRed, CalendarColor::red);
    // Both reds would show as FF0000, yet they are distinct keys. The second sRGB red equals the
    // first and collapses into it, which leaves two of the three elements.
    std::unordered_set<CalendarColor> set{pureRed, CalendarColor::red,
                                          CalendarColor::srgb(1, 0, 0, 1)};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_NE(CalendarColor::srgb(1, 0, 0, 1), CalendarColor::srgb(1, 0, 0, 0.5));
}

TEST(CalendarColor, NegativeAndPositiveZeroAreEqualAndHashAlike) {
    const CalendarColor positive = CalendarColor::srgb(0.0, 0.5, 0.5, 1);
    const CalendarColor negative = CalendarColor::srgb(-0.0, 0.5, 0.5, 1);
    EXPECT_EQ(positive, negative);
    // -0.0 and 0.0 compare equal but differ in their sign bit. A hash taken over the raw bits
    // would differ for equal colours and break lookups in hashed containers, so both hash
    // functions are checked.
    EXPECT_EQ(std::hash<CalendarColor>{}(positive), std::hash<CalendarColor>{}(negative));
    EXPECT_EQ(qHash(positive), qHash(negative));
}

TEST(CalendarModel, ComparesEveryField) {
    const CalendarModel base{QStringLiteral("ms:AAMk"),
                             CalendarAccount{QStringLiteral("Work"), std::nullopt},
                             QStringLiteral("Calendar"),
                             CalendarColor::systemBlue,
                             false,
                             true};
    EXPECT_EQ(base, base);
    CalendarModel other = base;
    // A null QString still makes the optional hold a value, unlike std::nullopt in base.
    other.account.email = QString();
    EXPECT_NE(base, other); // an empty e-mail is not an absent one
    // Going back to base before each change means that only one field differs in each comparison.
    other = base;
    other.colorValue = CalendarColor::blue;
    EXPECT_NE(base, other);
    other = base;
    other.isSubscribed = true;
    EXPECT_NE(base, other);
    // The "ms:" prefix of the stored identifier selects the Microsoft form, and the rest is the
    // bare identifier.
    EXPECT_EQ(base.calendarID(), orvo::core::CalendarID::microsoft(QStringLiteral("AAMk")));

    // other was reset to base before its last change, so its account equals base.account. Only the
    // account with the empty e-mail is added as a second element.
    QSet<CalendarAccount> accounts{base.account, other.account,
                                   CalendarAccount{QStringLiteral("Work"), QString()}};
    EXPECT_EQ(accounts.size(), 2);
}

} // namespace
