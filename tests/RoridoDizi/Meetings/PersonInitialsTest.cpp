/*
 * Checks the initials and the colour index that stand for a person. initials() works from a name
 * and an e-mail address, either of which may be missing, and colorIndex() turns a text into a
 * stable position in a palette of a given size.
 */
#include "RoridoDizi/Meetings/PersonInitials.h"

#include "tests/RoridoDizi/CoreTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::PersonInitials;

namespace {

// Keeps a missing value apart from an empty one: null becomes nullopt, "" an empty string.
std::optional<QString> text(const char* utf8) {
    return utf8 ? std::optional(QString::fromUtf8(utf8)) : std::nullopt;
}

} // namespace

// The first and last words count: "Ana Maria Silva" gives AS. A blank name gives way to the
// address, but "!!!" is not blank, so it gives "?" even with an address at hand. Upper case can
// lengthen a letter: "ßeta" gives SS from one word.
TEST(PersonInitials, InitialsTable) {
    struct Case {
        const char* name;
        const char* email;
        const char* initials;
    } cases[] = {
        {"Ana Maria Silva", nullptr, "AS"},
        {"Ana", nullptr, "A"},
        {"ana silva", nullptr, "AS"},
        {"émile zola", nullptr, "ÉZ"},
        {"e\u0301mile", nullptr, "E\u0301"}, // a combining accent stays with its letter
        {"first.last@example.com", nullptr, "FL"},
        {nullptr, "first.last@example.com", "FL"},
        {" \u00A0\t", "first.last@example.com", "FL"},
        {" \u00A0\t", nullptr, "?"},
        {nullptr, nullptr, "?"},
        {"", nullptr, "?"},
        {"!!!", "first.last@example.com", "?"},
        {"Zoë", "first.last@example.com", "Z"},
        {nullptr, "a_b-c.d+e@x.com", "AE"},
        {nullptr, "one.two.three.four@x.com", "OF"},
        {nullptr, "@team.example", "TE"},
        {nullptr, "@@", "?"},
        {"(Ana)", nullptr, "?"},
        {"Ana (Sales)", nullptr, "A"},
        {"Ana 🙂", nullptr, "A"},
        {"101 Board Room", nullptr, "1R"},
        {"½ Day", nullptr, "½D"},
        {"ßeta", nullptr, "SS"},
        {"Ana\nSilva", nullptr, "AS"},
        {"Jo\u2003Ann", nullptr, "JA"},
        {"Ана Петрова", nullptr, "АП"},
        {"李 小龙", nullptr, "李小"},
        {"Ana.Silva_Costa", nullptr, "A"},
        {"ana@x.com", "bo@y.com", "B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonInitials::initials(text(c.name), text(c.email)),
                  QString::fromUtf8(c.initials))
            << (c.name ? c.name : "(no name)") << " / " << (c.email ? c.email : "(no email)");
}

// A palette of zero or fewer colours gives index 0, where a plain remainder would divide by zero.
// Empty text is valid input and has an index of its own.
TEST(PersonInitials, ColorIndexTable) {
    struct Case {
        const char* text;
        int paletteCount;
        int index;
    } cases[] = {
        {"abc", 8, 3},  {"ABC", 8, 3}, {"", 8, 5}, {"abc", 0, 0},
        {"abc", -4, 0}, {"abc", 1, 0}, {"", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonInitials::colorIndex(QString::fromUtf8(c.text), c.paletteCount), c.index)
            << c.text << " / " << c.paletteCount;
}

// The last check uses a palette of 1,000,003 because in a small one two different texts often
// share a colour, and the difference would not show.
TEST(PersonInitials, ColorIndexIgnoresCaseButNotBlanks) {
    const QString address = QStringLiteral("Ana.Silva@Example.com");
    for (int palette : {5, 7, 8, 12, 97}) {
        EXPECT_EQ(PersonInitials::colorIndex(address, palette),
                  PersonInitials::colorIndex(address.toLower(), palette));
        const int index = PersonInitials::colorIndex(address, palette);
        // With the next line this makes the result usable as an array index for each palette size
        // tried.
        EXPECT_GE(index, 0);
        EXPECT_LT(index, palette);
    }
    // Over the full 64-bit hash: a leading blank is another text.
    EXPECT_NE(PersonInitials::colorIndex(address, 1'000'003),
              PersonInitials::colorIndex(u' ' + address, 1'000'003));
}
