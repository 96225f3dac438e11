/*
 * Checks how Locale turns environment variables into language tags and a current locale, and how
 * it splits identifiers into codes. The first two tests set the variables through a
 * ScopedEnvironment before asking Locale; the last one needs no environment.
 */
#include "platform/foundation/Locale.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using orvo::platform::Locale;
using orvo::test::ScopedEnvironment;

namespace {

// LC_ALL wins over LC_MESSAGES, which wins over LANG, and entries from LANGUAGE go in front of the
// winner. Encoding and modifier are dropped: "pt_PT@euro" becomes "pt-PT".
TEST(Locale, PreferredLanguagesComeFromTheEnvironment) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        QStringList expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", {QStringLiteral("pt-BR")}},
        {"cs:en_GB", nullptr, nullptr, "pt_BR.UTF-8",
         {QStringLiteral("cs"), QStringLiteral("en-GB"), QStringLiteral("pt-BR")}},
        {nullptr, "en_US.UTF-8", "pt_BR.UTF-8", "cs_CZ", {QStringLiteral("en-US")}},
        {nullptr, nullptr, "pt_PT@euro", "cs_CZ", {QStringLiteral("pt-PT")}},
        {"pt_BR", nullptr, nullptr, "C", {}},  // LANGUAGE counts only with a real locale
        {nullptr, nullptr, nullptr, nullptr, {}},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment{
            {"LANGUAGE", c.language}, {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        EXPECT_EQ(Locale::preferredLanguages(), c.expected) << (c.lang ? c.lang : "(none)");
    }
}

TEST(Locale, CurrentFallsBackToPosixForTheCLocale) {
    // The encoding suffix must not hide the C locale: "C.UTF-8" counts as "C".
    ScopedEnvironment environment{{"LC_ALL", nullptr}, {"LC_TIME", nullptr}, {"LANG", "C.UTF-8"}};
    EXPECT_EQ(Locale::current().identifier(), QStringLiteral("en_US_POSIX"));
}

TEST(Locale, CodesOfIdentifiersInEitherForm) {
    EXPECT_EQ(Locale(QStringLiteral("pt-BR")).languageCode(), QStringLiteral("pt"));
    EXPECT_EQ(Locale(QStringLiteral("pt_BR")).regionCode(), QStringLiteral("BR"));
    EXPECT_EQ(Locale(QStringLiteral("zh-Hans-CN")).icuName(), QByteArray("zh_Hans_CN"));
    // An empty locale yields empty text for its language, not an error.
    EXPECT_EQ(Locale().languageCode(), QString());
}

} // namespace
