/*
 * Fixes the edge cases of the text helpers: range overlap, trimming, replacement, capitalising and
 * query encoding. Most tests walk a table of cases and attach the case's description to each
 * check, so a failure names its row. Many inputs hold surrogate pairs, combining marks or Unicode
 * spaces, where counting UTF-16 units and counting characters give different results.
 */
#include "RoridoDizi/TextHelpers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUuid>

using namespace orvo::core;
using orvo::platform::CharacterSet;
using orvo::platform::Regex;
using orvo::platform::TextRange;

namespace {

// A range is a start and a length, with the end excluded. {4, 3} covers units 4 to 6 and {6, 4}
// starts at 6, so they share one unit; {0, 3} stops at 2 and only touches {3, 2}. An empty range
// covers no unit, so it overlaps nothing even when it lies inside another.
TEST(TextHelpers, IntersectsNeedsAnOverlapOfOneUnit) {
    struct Case {
        const char* what;
        TextRange range;
        std::vector<TextRange> others;
        bool expected;
    } cases[] = {
        {"empty list", {0, 5}, {}, false},
        {"overlap with the second", {4, 3}, {{0, 2}, {6, 4}}, true},
        {"touching at the end", {0, 3}, {{3, 2}}, false},
        {"touching at the start", {5, 3}, {{2, 3}}, false},
        {"an empty range inside", {0, 5}, {{2, 0}}, false},
        {"an empty range itself", {2, 0}, {{0, 5}}, false},
        {"inside", {2, 1}, {{0, 5}}, true},
        {"a range not found", TextRange::none(), {{0, 5}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(intersects(c.range, c.others), c.expected) << c.what;
}

TEST(TextHelpers, OptionalAndWholeRange) {
    EXPECT_TRUE(isNilOrEmpty(std::nullopt));
    EXPECT_TRUE(isNilOrEmpty(QString()));
    EXPECT_FALSE(isNilOrEmpty(QStringLiteral(" ")));
    // Lengths are in UTF-16 units: one for the letter and two for the emoji's surrogate pair, so
    // 3.
    EXPECT_EQ(wholeRange(QString::fromUtf16(u"a😀")), (TextRange{0, 3}));
    EXPECT_EQ(wholeRange(QString()), (TextRange{0, 0}));
}

TEST(TextHelpers, UuidIsUpperCaseAndFresh) {
    const QString uuid = uuidString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(uuid)
                    .hasMatch())
        << uuid.toStdString();
    // The pattern above checks only the layout and the upper case; this check needs the version
    // digit to mark a random UUID.
    EXPECT_EQ(QUuid::fromString(uuid).version(), QUuid::Random);
    EXPECT_NE(uuid, uuidString());
}

TEST(TextHelpers, TrimmedBlankAndNotEmpty) {
    struct Case {
        const char* what;
        QString text;
        QString trimmed;
        bool blank;
        // Kept apart from blank because text made of spaces is blank but not empty, and notEmpty
        // must return it unchanged.
        bool empty;
    } cases[] = {
        {"empty", QString(), QString(), true, true},
        {"blanks only", QStringLiteral("   "), QString(), true, false},
        {"line ends and Unicode spaces", QString::fromUtf16(u"\n\u00A0\u2028\t"), QString(), true,
         false},
        {"words", QStringLiteral("  Daily sync \n"), QStringLiteral("Daily sync"), false, false},
        {"zero-width space is content", QString::fromUtf16(u" \u200B "),
         QString::fromUtf16(u"\u200B"), false, false},
    };
    for (const auto& c : cases) {
        // Trimming covers line ends, the no-break space U+00A0 and the line separator U+2028, but
        // stops at U+200B, which Unicode does not class as white space. A text holding only that
        // character is therefore not blank.
        EXPECT_EQ(trimmed(c.text), c.trimmed) << c.what;
        EXPECT_EQ(isBlank(c.text), c.blank) << c.what;
        EXPECT_EQ(isNotBlank(c.text), !c.blank) << c.what;
        // notEmpty never trims: blanks are kept as they are.
        EXPECT_EQ(notEmpty(c.text), c.empty ? std::nullopt : std::optional(c.text)) << c.what;
    }
}

// Each matching character gets its own replacement, so two blanks in a row give two dashes and the
// pair \r\n gives two spaces. Collapsing a run would shorten the result.
TEST(TextHelpers, ReplacingCharactersOfASetDoesNotMergeRuns) {
    struct Case {
        const char* what;
        QString text;
        const CharacterSet& set;
        QString replacement;
        QString expected;
    } cases[] = {
        {"two blanks give two dashes", QStringLiteral("a  b c"), CharacterSet::whitespaces(),
         QStringLiteral("-"), QStringLiteral("a--b-c")},
        {"line ends into spaces", QStringLiteral("a\r\nb\u2028c"), CharacterSet::newlines(),
         QStringLiteral(" "), QStringLiteral("a  b c")},
        {"a surrogate pair is one character", QString::fromUtf16(u"😀 😀"),
         CharacterSet::whitespaces(), QStringLiteral("_"), QString::fromUtf16(u"😀_😀")},
        {"an empty replacement removes", QStringLiteral(" a "), CharacterSet::whitespaces(),
         QString(), QStringLiteral("a")},
        {"empty text", QString(), CharacterSet::whitespaces(), QStringLiteral("-"), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replacingOccurrences(c.text, c.set, c.replacement), c.expected) << c.what;

    // The set's one member takes two UTF-16 units in the text. It has to match as a whole and be
    // replaced once; matching unit by unit would miss it or insert the smiley twice.
    const CharacterSet emoji = CharacterSet::fromCharacters(QString::fromUtf16(u"😀"));
    EXPECT_EQ(replacingOccurrences(QString::fromUtf16(u"a😀b"), emoji, QStringLiteral(":)")),
              QStringLiteral("a:)b"));
}

TEST(TextHelpers, ReplacingRegexMatchesWithATemplate) {
    // The digits on both sides are only looked at, not consumed, so the dot alone is replaced. The
    // dots in "a.m." have no digits around them and stay.
    const Regex decimalDot(QStringLiteral("(?<=\\d)\\.(?=\\d)"));
    EXPECT_EQ(replacingOccurrences(QStringLiteral("10.30 a.m."), decimalDot, QStringLiteral(":")),
              QStringLiteral("10:30 a.m."));
    // Group 1 cannot cross a blank, so it takes "9:00" and leaves "at " alone, while group 2 takes
    // "GMT+2". The optional minutes sit in a non-capturing group and do not shift the numbering
    // used by the template.
    const Regex zone(QStringLiteral("([^\\s]+)@(GMT[+-]\\d{1,2}(?::\\d{2})?)"));
    EXPECT_EQ(
        replacingOccurrences(QStringLiteral("at 9:00@GMT+2 ok"), zone, QStringLiteral("$1 '$2'")),
        QStringLiteral("at 9:00 'GMT+2' ok"));
}

// In the decomposed case only the base letter e changes, and the combining accent U+0301 after it
// is kept, so the result is still two units for one visible letter. A first character without an
// upper-case form, such as a digit or a blank, leaves the text as it was, and the search does not
// move on to a later letter.
TEST(TextHelpers, UcfirstUpperCasesTheFirstCharacterOnly) {
    struct Case {
        const char* what;
        QString text;
        QString expected;
    } cases[] = {
        {"accented letter", QStringLiteral("élan"), QStringLiteral("Élan")},
        {"decomposed accented letter", QString::fromUtf16(u"e\u0301lan"),
         QString::fromUtf16(u"E\u0301lan")},
        {"rest unchanged", QStringLiteral("reunião DE equipe"),
         QStringLiteral("Reunião DE equipe")},
        {"digit first", QStringLiteral("2 dias"), QStringLiteral("2 dias")},
        {"blank first", QStringLiteral(" amanhã"), QStringLiteral(" amanhã")},
        {"already upper", QStringLiteral("Ok"), QStringLiteral("Ok")},
        {"empty", QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ucfirst(c.text), c.expected) << c.what;
}

TEST(TextHelpers, UrlEncodedQueryItem) {
    struct Case {
        const char* what;
        QString text;
        // Empty optional means the text could not be encoded, which differs from the empty string
        // that empty text gives.
        std::optional<QString> expected;
    } cases[] = {
        {"every query separator encoded", QStringLiteral("a+b=c&d/e?f@g h"),
         QStringLiteral("a%2Bb%3Dc%26d%2Fe%3Ff%40g%20h")},
        {"angle brackets", QStringLiteral("<x>"), QStringLiteral("%3Cx%3E")},
        {"a percent sign is encoded once", QStringLiteral("100% + 1"),
         QStringLiteral("100%25%20%2B%201")},
        {"already encoded text is encoded again, not left as is", QStringLiteral("%2B"),
         QStringLiteral("%252B")},
        {"characters the query set allows stay", QStringLiteral("a-b_c.d~e!$'()*,;:"),
         QStringLiteral("a-b_c.d~e!$'()*,;:")},
        {"non-ASCII as UTF-8", QStringLiteral("Reunião"), QStringLiteral("Reuni%C3%A3o")},
        {"empty", QString(), QString()},
        {"an unpaired surrogate cannot be encoded", QString(QChar(0xD800)), std::nullopt},
    };
    // Encoding is a single pass over the raw text: "%2B" becomes "%252B" because its percent sign
    // is treated as content, so callers must pass text that is not yet encoded. Non-ASCII letters
    // go through UTF-8 first, which turns ã into the two bytes C3 A3. A lone surrogate such as
    // 0xD800 has no UTF-8 form, hence the missing result.
    for (const auto& c : cases)
        EXPECT_EQ(urlEncodedQueryItem(c.text), c.expected) << c.what;
}

} // namespace
