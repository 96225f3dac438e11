/*
 * Checks case changes that can alter the length of a text or depend on its language. One function
 * changes only the leading character, while the other two map the whole text and take an optional
 * locale.
 */
#include "platform/foundation/TextCase.h"

#include <gtest/gtest.h>

using namespace orvo::platform;

namespace {

// If the first character has no uppercase form, the text stays as it is; later letters are not
// tried. A surrogate pair is mapped as one character, and "ß" becomes "SS", so "ßx" grows from two
// units to three.
TEST(TextCase, UppercasingTheFirstCharacter) {
    struct Case {
        const char* what;
        QString text;
        QString expected;
    } cases[] = {
        {"precomposed accent", QStringLiteral("élan"), QStringLiteral("Élan")},
        {"decomposed accent stays two units", QString::fromUtf16(u"e\u0301lan"),
         QString::fromUtf16(u"E\u0301lan")},
        {"the rest is unchanged", QStringLiteral("aBC def"), QStringLiteral("ABC def")},
        {"a digit first", QStringLiteral("9h reunião"), QStringLiteral("9h reunião")},
        {"a blank first", QStringLiteral(" reunião"), QStringLiteral(" reunião")},
        {"sharp s grows", QStringLiteral("ßx"), QStringLiteral("SSx")},
        {"a letter outside the BMP", QString::fromUtf16(u"𐐨x"), QString::fromUtf16(u"𐐀x")},
        {"empty", QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uppercasingFirstCharacter(c.text), c.expected) << c.what;
}

TEST(TextCase, UppercasedFollowsTheLocale) {
    EXPECT_EQ(uppercased(QStringLiteral("istanbul")), QStringLiteral("ISTANBUL"));
    EXPECT_EQ(uppercased(QStringLiteral("istanbul"), Locale(QStringLiteral("tr"))),
              QStringLiteral("İSTANBUL"));
}

TEST(TextCase, LowercasedByTheFullMappingsAndTheLocale) {
    EXPECT_EQ(lowercased(QStringLiteral("ÉLAN Ana")), QStringLiteral("élan ana"));
    // Without a Turkish locale this one letter lowercases to two code points, "i" and a combining
    // dot, so a result can be longer than its input.
    EXPECT_EQ(lowercased(QString::fromUtf16(u"\u0130")), QString::fromUtf16(u"i\u0307"));
    // A final sigma takes its final form.
    EXPECT_EQ(lowercased(QString::fromUtf16(u"ΟΔΟΣ")),
              QString::fromUtf16(u"\u03BF\u03B4\u03BF\u03C2"));
    EXPECT_EQ(lowercased(QStringLiteral("ISTANBUL"), Locale(QStringLiteral("tr"))),
              QString::fromUtf16(u"\u0131stanbul"));
}

} // namespace
