/*
 * Checks how MicrosoftConfig turns stored settings into a client id and login URLs. The two table
 * tests fill a new MapSettings for each row, build the config over it and compare what it reports.
 * Another test writes through the config and looks at the settings map directly, so reading and
 * writing are pinned separately. The last one fixes the constants that need no settings at all.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "tests/RoridoDizi/Microsoft/Auth/MicrosoftAuthFixture.h"

#include <gtest/gtest.h>

using orvo::core::MicrosoftConfig;
using orvo::test::MapSettings;

namespace {

// Trimming applies to the stored id alone: "  abc-123\n" gives "abc-123", while a shipped "
// shipped " keeps its blanks. A stored value that trims to nothing counts as absent and lets the
// shipped id serve.
TEST(MicrosoftConfig, TheEnteredClientIdIsTrimmedAndTheShippedOneServesWhenNoneIs) {
    struct Case {
        const char* name;
        std::optional<QString> stored;
        std::optional<QString> shipped;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"nothing anywhere", std::nullopt, std::nullopt, std::nullopt},
        {"surrounding blanks and a line break", QStringLiteral("  abc-123\n"), std::nullopt,
         QStringLiteral("abc-123")},
        {"blanks only", QStringLiteral(" \t\n"), std::nullopt, std::nullopt},
        {"empty", QString(), std::nullopt, std::nullopt},
        {"an entered id wins", QStringLiteral("entered"), QStringLiteral("shipped"),
         QStringLiteral("entered")},
        {"blanks entered fall back to the shipped id", QStringLiteral("  "),
         QStringLiteral("shipped"), QStringLiteral("shipped")},
        {"the shipped id keeps its blanks", std::nullopt, QStringLiteral(" shipped "),
         QStringLiteral(" shipped ")},
        {"an empty shipped id is none", std::nullopt, QString(), std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto settings = std::make_shared<MapSettings>();
        // A row without a stored value leaves the key out of the map, which is a different state
        // from the "empty" row, where the key exists with an empty string. Both must end without
        // an id.
        if (test.stored)
            settings->values[MicrosoftConfig::clientIdKey] = *test.stored;
        const MicrosoftConfig config(settings, MicrosoftConfig::identityPlatformRoot(),
                                     test.shipped);
        EXPECT_EQ(config.clientId(), test.expected);
        EXPECT_EQ(config.isConfigured(), test.expected.has_value());
    }
}

// The setter writes what it is given, blanks included, because cleaning happens on reading. Only
// nullopt erases the key; an empty string stays stored, yet the config reports itself as not
// configured.
TEST(MicrosoftConfig, SettingNoClientIdRemovesTheKeyAndAnEmptyOneIsStoredAsIs) {
    auto settings = std::make_shared<MapSettings>();
    MicrosoftConfig config(settings, MicrosoftConfig::identityPlatformRoot(), std::nullopt);
    config.setClientId(QStringLiteral(" id "));
    // The key is spelled out instead of using clientIdKey, so a changed constant fails here. Such
    // a change would lose ids already saved under the old key.
    EXPECT_EQ(settings->values.at(QStringLiteral("orvo.microsoft.clientId")),
              QStringLiteral(" id "));
    config.setClientId(QString());
    EXPECT_EQ(settings->values.at(QStringLiteral("orvo.microsoft.clientId")), QString());
    EXPECT_FALSE(config.isConfigured());
    config.setClientId(std::nullopt);
    EXPECT_EQ(settings->values.count(QStringLiteral("orvo.microsoft.clientId")), 0u);
}

// A missing or blank tenant becomes "organizations"; another one is trimmed and then encoded as a
// single path segment. Thus "a/b?c#d" yields a%2Fb%3Fc%23d, and cannot add a path level, a query
// or a fragment.
TEST(MicrosoftConfig, TheTenantShapesTheLoginAddresses) {
    struct Case {
        const char* name;
        std::optional<QString> tenant;
        QString authorize;
    };
    const Case cases[] = {
        {"no tenant", std::nullopt,
         QStringLiteral("https://login.microsoftonline.com/organizations/oauth2/v2.0/authorize")},
        {"blank tenant", QStringLiteral("  "),
         QStringLiteral("https://login.microsoftonline.com/organizations/oauth2/v2.0/authorize")},
        {"a domain keeps dots and hyphens", QStringLiteral(" contoso-eu.onmicrosoft.com "),
         QStringLiteral(
             "https://login.microsoftonline.com/contoso-eu.onmicrosoft.com/oauth2/v2.0/authorize")},
        {"a slash and a question mark stay inside the segment", QStringLiteral("a/b?c#d"),
         QStringLiteral("https://login.microsoftonline.com/a%2Fb%3Fc%23d/oauth2/v2.0/authorize")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto settings = std::make_shared<MapSettings>();
        if (test.tenant)
            settings->values[MicrosoftConfig::tenantKey] = *test.tenant;
        const MicrosoftConfig config(settings, MicrosoftConfig::identityPlatformRoot(),
                                     std::nullopt);
        // toEncoded keeps the percent escapes, so the comparison sees the address in the form in
        // which it is sent.
        EXPECT_EQ(QString::fromLatin1(config.authorizeURL().toEncoded()), test.authorize);
        EXPECT_TRUE(config.tokenURL().toString().endsWith(QStringLiteral("/oauth2/v2.0/token")));
    }
}

TEST(MicrosoftConfig, BaseScopesKeepTheirOrder) {
    // QStringList equality depends on order, so moving a scope fails this as surely as dropping
    // one.
    EXPECT_EQ(MicrosoftConfig::baseScopes(),
              (QStringList{"openid", "profile", "offline_access", "User.Read",
                           "Calendars.ReadWrite", "People.Read"}));
    EXPECT_EQ(MicrosoftConfig::graphBaseURL().toString(),
              QStringLiteral("https://graph.microsoft.com/v1.0"));
}

} // namespace
