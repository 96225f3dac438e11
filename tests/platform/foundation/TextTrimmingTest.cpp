/*
 * Checks which code points the standard character sets hold and how members of a set are trimmed
 * from both ends of a text. Sets answer for whole code points, and trimming relies on that for
 * surrogate pairs and combining marks.
 */
#include "platform/foundation/TextTrimming.h"

#include <gtest/gtest.h>

using namespace orvo::platform;

namespace {

// Blanks and line ends do not overlap: a tab is whitespace only, while vertical tab and form feed
// are newlines only.
TEST(CharacterSet, StandardSetsHoldTheUnicodeBlanksAndLineEnds) {
    struct Case {
        char32_t codePoint;
        bool whitespace;
        bool newline;
    } cases[] = {
        {U' ', true, false},
        {U'\t', true, false},
        {U'\u00A0', true, false}, // no-break space
        {U'\u2003', true, false}, // em space
        {U'\u202F', true, false}, // narrow no-break space, before AM/PM in en_US
        {U'\u3000', true, false}, // ideographic space
        {U'\n', false, true},
        {U'\r', false, true},
        {U'\u000B', false, true},
        {U'\u000C', false, true},
        {U'\u0085', false, true},
        {U'\u2028', false, true},
        {U'\u2029', false, true},
        {U'\u200B', false, false}, // zero-width space is a format character
        {U'\uFEFF', false, false},
        {U'a', false, false},
        {U'\U0001F600', false, false},
    };
    for (const auto& c : cases) {
        // The cast makes the failure message show a number; C++20 does not allow a char32_t to be
        // written to a narrow stream.
        const auto code = static_cast<unsigned>(c.codePoint);
        EXPECT_EQ(CharacterSet::whitespaces().contains(c.codePoint), c.whitespace) << code;
        EXPECT_EQ(CharacterSet::newlines().contains(c.codePoint), c.newline) << code;
        EXPECT_EQ(CharacterSet::whitespacesAndNewlines().contains(c.codePoint),
                  c.whitespace || c.newline)
            << code;
    }
}

TEST(CharacterSet, FromCharactersTakesWholeCodePoints) {
    // The text has three UTF-16 units but only two characters, since the emoji is a surrogate
    // pair.
    const CharacterSet set = CharacterSet::fromCharacters(QString::fromUtf16(u"a😀"));
    EXPECT_TRUE(set.contains(U'a'));
    EXPECT_TRUE(set.contains(U'\U0001F600'));
    EXPECT_FALSE(set.contains(0xD83D)); // neither half of the pair on its own
    EXPECT_FALSE(set.contains(U'b'));
}

// With whitespace alone, a line end stops the trimming: " \t\n " leaves "\n", and a blank in front
// of a final "\n" stays. A blank followed by a combining mark is removed by itself, so trimming
// goes by code point and not by visible character.
TEST(TextTrimming, TrimsOnlyTheEnds) {
    struct Case {
        const char* what;
        QString text;
        QString whitespaceAndNewlines;
        QString whitespaceOnly;
    } cases[] = {
        {"empty", QString(), QString(), QString()},
        {"only blanks", QStringLiteral(" \t\n "), QString(), QStringLiteral("\n")},
        {"inner blanks stay", QStringLiteral("  a  b \n"), QStringLiteral("a  b"),
         QStringLiteral("a  b \n")},
        {"Unicode blanks", QString::fromUtf16(u"\u00A0\u2028x\u3000"), QStringLiteral("x"),
         QString::fromUtf16(u"\u2028x")},
        {"a combining mark after a blank is kept", QString::fromUtf16(u" \u0301a "),
         QString::fromUtf16(u"\u0301a"), QString::fromUtf16(u"\u0301a")},
        {"surrogate pairs at the ends", QString::fromUtf16(u" 😀 😀 "), QString::fromUtf16(u"😀 😀"),
         QString::fromUtf16(u"😀 😀")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimmingWhitespaceAndNewlines(c.text), c.whitespaceAndNewlines) << c.what;
        EXPECT_EQ(trimming(c.text, CharacterSet::whitespaces()), c.whitespaceOnly) << c.what;
    }
}

TEST(TextTrimming, TrimsAnyCharacterSet) {
    const CharacterSet dots = CharacterSet::fromCharacters(QStringLiteral("."));
    // Trimming stops at the first character outside the set from each end, which keeps the dot
    // between "a" and "m".
    EXPECT_EQ(trimming(QStringLiteral("..a.m.."), dots), QStringLiteral("a.m"));
    // An unpaired surrogate is a character of its own and never joins a neighbour.
    const QString lone = QString(QChar(0xD83D)) + u'.';
    // The lone high surrogate must not swallow the dot after it, or the dot would not be
    // recognised and removed.
    EXPECT_EQ(trimming(lone, dots), QString(QChar(0xD83D)));
}

} // namespace
