/*
 * Feeds token answers and OAuth error texts straight to the parsing code, with no network. A
 * successful body becomes a TokenResponse, which is then merged with the previous MicrosoftTokens
 * and a given time into a new set. A failed one is read as a code and a description, and these are
 * mapped to a MicrosoftAuthError. The clock is a constant, so expiry times can be compared
 * exactly.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "RoridoDizi/Microsoft/Auth/TokenResponse.h"
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Date;
using orvo::platform::JsonError;

namespace {

const Date now = Date::fromSecondsSince1970(1'000'000);

TEST(TokenResponse, ReadsTheMembersAndRefusesAnAnswerWithoutTheRequiredOnes) {
    // The unknown member ext is skipped, so members added by the service do not break sign-in.
    const auto response = TokenResponse::fromJson(
        R"({"access_token":"a","expires_in":3599,"refresh_token":"r","scope":"s","id_token":"i","ext":1})");
    EXPECT_EQ(response, (TokenResponse{"a", QStringLiteral("r"), 3599, QStringLiteral("s"),
                                       QStringLiteral("i")}));
    EXPECT_THROW(TokenResponse::fromJson(R"({"access_token":"a"})"), JsonError);
    // A number in quotes is not converted; a wrong type is refused just like a missing member.
    EXPECT_THROW(TokenResponse::fromJson(R"({"access_token":"a","expires_in":"3599"})"), JsonError);
    EXPECT_THROW(TokenResponse::fromJson("<html>"), JsonError);
}

TEST(TokenResponse, TheNewTokenSet) {
    // Its refresh token and scopes are the fallbacks, so a case that gets either of them back
    // shows what happens when the answer leaves it out.
    const MicrosoftTokens previous{"old", QStringLiteral("old-refresh"), now, {"User.Read", "x"}};
    struct Case {
        const char* name;
        TokenResponse response;
        std::optional<MicrosoftTokens> previous;
        QStringList scopes;
        std::optional<QString> refreshToken;
    };
    // Scope text is split at blanks and each piece keeps what follows its last slash, unless that
    // leaves nothing, as with "//". The three added names are appended without looking for
    // duplicates, so openid appears twice in the first case. Text of blanks counts as no scope at
    // all.
    const Case cases[] = {
        {"resource-prefixed scopes become bare names with the three added",
         {"a", std::nullopt, 60,
          QStringLiteral("https://graph.microsoft.com/Calendars.ReadWrite  "
                         "https://graph.microsoft.com/User.Read openid"),
          std::nullopt},
         previous,
         {"Calendars.ReadWrite", "User.Read", "openid", "offline_access", "openid", "profile"},
         QStringLiteral("old-refresh")},
        {"no scope keeps the previous scopes",
         {"a", QStringLiteral("new"), 60, std::nullopt, std::nullopt},
         previous,
         {"User.Read", "x"},
         QStringLiteral("new")},
        {"no scope and no previous set gives the base scopes",
         {"a", std::nullopt, 60, QStringLiteral("  "), std::nullopt},
         std::nullopt,
         MicrosoftConfig::baseScopes(),
         std::nullopt},
        {"a piece of slashes stays whole",
         {"a", std::nullopt, 60, QStringLiteral("//"), std::nullopt},
         std::nullopt,
         {"//", "offline_access", "openid", "profile"},
         std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const MicrosoftTokens tokens = test.response.tokens(test.previous, now);
        EXPECT_EQ(tokens.accessToken, QStringLiteral("a"));
        EXPECT_EQ(tokens.scopes, test.scopes);
        EXPECT_EQ(tokens.refreshToken, test.refreshToken);
        // The answer gives a lifetime, not a moment: 60 seconds on a clock of 1,000,000 expire at
        // 1,000,060.
        EXPECT_EQ(tokens.expiresAt, now.addingSeconds(60));
    }
}

TEST(TokenResponse, OAuthErrorsMapToWhatTheUserSees) {
    struct Case {
        const char* name;
        QString code;
        QString description;
        MicrosoftAuthError expected;
    };
    // Consent is looked for in both the code and the description, while access_denied must match
    // the code exactly, capitals included. The message is the description's first line with its
    // outer blanks trimmed. U+2028 ends a line just as a newline does, so the last case loses
    // "later".
    const Case cases[] = {
        {"consent marker in the description, any case", "invalid_grant", "aadsts65001: no\nmore",
         MicrosoftAuthError::consentRequired("aadsts65001: no")},
        {"consent marker in the code", "consent_required", "  first  \r\nsecond",
         MicrosoftAuthError::consentRequired("first")},
        {"admin approval", "x", "Needs admin approval",
         MicrosoftAuthError::consentRequired("Needs admin approval")},
        {"access denied", "access_denied", "user said no", MicrosoftAuthError::cancelled()},
        {"access denied is exact", "Access_Denied", "",
         MicrosoftAuthError::server("Access_Denied: ")},
        {"other", "invalid_grant", "\tAADSTS70008: expired \u2028later",
         MicrosoftAuthError::server("invalid_grant: AADSTS70008: expired")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(mapTokenError(test.code, test.description), test.expected);
    }
}

TEST(TokenResponse, ErrorBodies) {
    EXPECT_EQ(
        TokenErrorResponse::fromJson(R"({"error":"e","error_description":"d"})")->errorDescription,
        QStringLiteral("d"));
    // An error member that is not a string, or a body that is not JSON, gives an empty result
    // rather than an exception, so the caller can still report the HTTP status.
    EXPECT_FALSE(TokenErrorResponse::fromJson(R"({"error":1})"));
    EXPECT_FALSE(TokenErrorResponse::fromJson("<html>"));
    EXPECT_EQ(firstLine(QString()), QString());
}

} // namespace
