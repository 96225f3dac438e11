/*
 * Checks how text is chosen between Portuguese and English and how a language identifier is
 * reduced to its base code. The choice is tested first as a plain function of a language list,
 * then through L10n::text, whose answer depends on the process environment that the test overrides
 * for a scope.
 */
#include "RoridoDizi/L10n.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using orvo::core::L10n;
using orvo::core::Localizations;

namespace {

TEST(L10n, PortugueseOnlyWhenTheFirstLanguageStartsWithPt) {
    struct Case {
        QStringList languages;
        // The first entry alone decides, so en-GB before pt-BR gives false, and the match is
        // case-sensitive.
        bool portuguese;
    } cases[] = {
        {{}, false},
        {{QStringLiteral("pt-BR"), QStringLiteral("en")}, true},
        {{QStringLiteral("pt")}, true},
        {{QStringLiteral("pt-PT")}, true},
        {{QStringLiteral("en-GB"), QStringLiteral("pt-BR")}, false},
        {{QStringLiteral("PT-br")}, false},
        {{QStringLiteral("en-PT")}, false},
        {{QStringLiteral("es")}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L10n::isPortuguese(c.languages), c.portuguese) << c.languages.join(u',').toStdString();
}

TEST(L10n, TextFollowsTheEnvironmentAtEachCall) {
    {
        orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr}, {"LC_ALL", nullptr},
                                                  {"LC_MESSAGES", nullptr}, {"LANG", "pt_BR.UTF-8"}};
        EXPECT_EQ(L10n::text(QStringLiteral("Hoje"), QStringLiteral("Today")), QStringLiteral("Hoje"));
        // An empty Portuguese string is returned as it is, with no fallback to the English one.
        EXPECT_EQ(L10n::text(QString(), QStringLiteral("Today")), QString());
    }
    // The first environment has gone out of scope here, so a language remembered from the earlier
    // calls would fail the next check.
    orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr}, {"LC_ALL", nullptr},
                                              {"LC_MESSAGES", nullptr}, {"LANG", "en_US.UTF-8"}};
    EXPECT_EQ(L10n::text(QStringLiteral("Hoje"), QStringLiteral("Today")), QStringLiteral("Today"));
}

TEST(Localizations, BaseLanguageCodeIsTheLeadingLetters) {
    struct Case {
        QString identifier;
        // Letters up to the first other character, in lower case; a leading digit or hyphen leaves
        // nothing, and Greek letters count too.
        QString expected;
    } cases[] = {
        {QStringLiteral("zh-Hans-CN"), QStringLiteral("zh")}, {QStringLiteral("en_US"), QStringLiteral("en")},
        {QStringLiteral("PT"), QStringLiteral("pt")},         {QStringLiteral("yue"), QStringLiteral("yue")},
        {QString(), QString()},                               {QStringLiteral("1en"), QString()},
        {QStringLiteral("-x"), QString()},                    {QStringLiteral("Ελ-GR"), QStringLiteral("ελ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Localizations::baseLanguageCode(c.identifier), c.expected) << c.identifier.toStdString();
}

} // namespace
