/*
 * Pins down which characters addingPercentEncoding leaves alone in the different parts of a URL
 * and how it escapes the rest. Characters outside the allowed set become one %XX group per UTF-8
 * byte, with upper-case digits. The result is optional: text that has no UTF-8 form gives no
 * result at all.
 */
#include "platform/foundation/PercentEncoding.h"

#include <gtest/gtest.h>

using namespace orvo::platform;

namespace {

// Every printable ASCII character that is not a letter or digit, and what each part of a
// URL leaves of it.
TEST(PercentEncoding, AllowedPunctuationPerUrlPart) {
    const QString punctuation = QStringLiteral(" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    // The sets differ in a few delimiters. Path escapes ";" and "?", which query keeps, and
    // pathSegment escapes "/" as well. Host keeps the square brackets, while user and password
    // escape ":" and "@". The percent sign becomes %25 in all of them, so text that is already
    // encoded gets encoded a second time.
    struct Case {
        UrlAllowedCharacters allowed;
        QString expected;
    } cases[] = {
        {UrlAllowedCharacters::query,
         QStringLiteral("%20!%22%23$%25&'()*+,-./:;%3C=%3E?@%5B%5C%5D%5E_%60%7B%7C%7D~")},
        {UrlAllowedCharacters::fragment,
         QStringLiteral("%20!%22%23$%25&'()*+,-./:;%3C=%3E?@%5B%5C%5D%5E_%60%7B%7C%7D~")},
        {UrlAllowedCharacters::path,
         QStringLiteral("%20!%22%23$%25&'()*+,-./:%3B%3C=%3E%3F@%5B%5C%5D%5E_%60%7B%7C%7D~")},
        {UrlAllowedCharacters::pathSegment,
         QStringLiteral("%20!%22%23$%25&'()*+,-.%2F:%3B%3C=%3E%3F@%5B%5C%5D%5E_%60%7B%7C%7D~")},
        {UrlAllowedCharacters::host,
         QStringLiteral("%20!%22%23$%25&'()*+,-.%2F:;%3C=%3E%3F%40[%5C]%5E_%60%7B%7C%7D~")},
        {UrlAllowedCharacters::user,
         QStringLiteral("%20!%22%23$%25&'()*+,-.%2F%3A;%3C=%3E%3F%40%5B%5C%5D%5E_%60%7B%7C%7D~")},
        {UrlAllowedCharacters::password,
         QStringLiteral("%20!%22%23$%25&'()*+,-.%2F%3A;%3C=%3E%3F%40%5B%5C%5D%5E_%60%7B%7C%7D~")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addingPercentEncoding(punctuation, c.allowed), c.expected)
            << static_cast<int>(c.allowed);
}

TEST(PercentEncoding, EncodesUtf8Bytes) {
    // Text is not normalised first: "e" with a combining accent keeps its plain "e" and adds
    // %CC%81 for U+0301. A zero character becomes %00 and does not end the text.
    struct Case {
        const char* what;
        QString text;
        QString expected;
    } cases[] = {
        {"letters and digits stay", QStringLiteral("Abc019"), QStringLiteral("Abc019")},
        {"two-byte letter", QStringLiteral("ç"), QStringLiteral("%C3%A7")},
        {"decomposed accent", QString::fromUtf16(u"e\u0301"), QStringLiteral("e%CC%81")},
        {"four-byte emoji", QString::fromUtf16(u"😀"), QStringLiteral("%F0%9F%98%80")},
        {"control characters", QStringLiteral("a\nb\tc") + QChar(0),
         QStringLiteral("a%0Ab%09c%00")},
        {"empty", QString(), QString()},
    };
    // Comparing with a plain string also requires a result to be present, so empty text must give
    // an empty string and not nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(addingPercentEncoding(c.text, UrlAllowedCharacters::query), c.expected) << c.what;
}

TEST(PercentEncoding, UnpairedSurrogateHasNoEncoding) {
    // One lone surrogate spoils the whole text: the letters around it are not returned either.
    // Reversing a pair leaves two lone surrogates.
    const QString high = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b");
    const QString low = QString(QChar(0xDE00));
    const QString reversed = QString(QChar(0xDE00)) + QChar(0xD83D);
    EXPECT_EQ(addingPercentEncoding(high, UrlAllowedCharacters::query), std::nullopt);
    EXPECT_EQ(addingPercentEncoding(low, UrlAllowedCharacters::path), std::nullopt);
    EXPECT_EQ(addingPercentEncoding(reversed, UrlAllowedCharacters::path), std::nullopt);
}

} // namespace
