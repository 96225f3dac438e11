/*
 * Pins the plain values of the Microsoft sign-in: the JSON forms of account and tokens, the
 * equality of session states, and the texts of errors. The JSON tests write a value, inspect the
 * result and read it back, then feed hand-written input to show what is tolerated and what throws
 * JsonError. The text tests set the language through environment variables for a limited scope,
 * because the wording is chosen from them.
 */
#include "RoridoDizi/Microsoft/Auth/KeychainErrorText.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftSessionState.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftTokens.h"
#include "platform/foundation/Json.h"
#include "tests/RoridoDizi/Microsoft/Auth/MicrosoftAuthFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using orvo::core::MicrosoftAccount;
using orvo::core::MicrosoftAuthError;
using orvo::core::MicrosoftSessionState;
using orvo::core::MicrosoftTokens;
using orvo::platform::Date;
using orvo::platform::JsonError;
using orvo::platform::KeychainError;
using orvo::test::ScopedEnvironment;

namespace {

// Text that does not parse becomes an empty object here, so a mistyped literal would fail over a
// missing field and not as a syntax error.
MicrosoftTokens tokensFromJson(const QByteArray& json) {
    return MicrosoftTokens::fromJsonObject(QJsonDocument::fromJson(json).object());
}

// An absent tenantId and a null one both read as no tenant, and the unknown key "x" is ignored. A
// value of the wrong type, such as the number 7 for the email, throws.
TEST(MicrosoftAccount, AnAbsentTenantIdIsLeftOutAndReadsBackEqual) {
    const MicrosoftAccount account{QStringLiteral("Ana"), QStringLiteral("ana@x.com"),
                                   std::nullopt};
    const QByteArray json = account.toJson();
    EXPECT_FALSE(json.contains("tenantId"));
    EXPECT_EQ(MicrosoftAccount::fromJson(json), account);
    EXPECT_EQ(
        MicrosoftAccount::fromJson(R"({"name":"Ana","email":"ana@x.com","tenantId":null,"x":1})"),
        account);
    EXPECT_THROW(MicrosoftAccount::fromJson(R"({"name":"Ana","email":7})"), JsonError);
}

// The Unix time 978307200 is the start of 2001 in UTC. An expiry of 978307200.5 is therefore
// stored as 0.5, and a stored 0 reads back as 978307200; fractions of a second survive.
TEST(MicrosoftTokens, TheStoredFormCountsSecondsFrom2001AndLeavesOutAnAbsentRefreshToken) {
    const MicrosoftTokens tokens{
        QStringLiteral("a"), std::nullopt, Date::fromSecondsSince1970(978307200.5), {}};
    const QJsonObject object = tokens.toJsonObject();
    EXPECT_EQ(object.value(QStringLiteral("expiresAt")).toDouble(), 0.5);
    EXPECT_FALSE(object.contains(QStringLiteral("refreshToken")));
    // The list is written even when empty, because reading insists on it: the input without
    // "scopes" below throws.
    EXPECT_TRUE(object.value(QStringLiteral("scopes")).isArray());
    EXPECT_EQ(MicrosoftTokens::fromJsonObject(object), tokens);

    // A scope listed twice does not make the stored tokens unreadable.
    EXPECT_EQ(tokensFromJson(R"({"accessToken":"a","expiresAt":0,"scopes":["x","x"]})").expiresAt,
              Date::fromSecondsSince1970(978307200));
    EXPECT_THROW(tokensFromJson(R"({"accessToken":"a","expiresAt":0})"), JsonError);
    // The expiry has to be a JSON number; the string "0" is not converted.
    EXPECT_THROW(tokensFromJson(R"({"accessToken":"a","expiresAt":"0","scopes":[]})"), JsonError);
}

TEST(MicrosoftSessionState, ScopesInAnotherOrderMakeAnotherState) {
    const MicrosoftAccount account{QStringLiteral("Ana"), QStringLiteral("ana@x.com"),
                                   std::nullopt};
    // Scopes are compared as a sequence, so whoever builds a state must keep their order stable or
    // equal sessions will look changed.
    EXPECT_NE(MicrosoftSessionState::signedIn(account, {"a", "b"}),
              MicrosoftSessionState::signedIn(account, {"b", "a"}));
    EXPECT_EQ(MicrosoftSessionState::signedOut(), MicrosoftSessionState::signedOut());
    EXPECT_FALSE(MicrosoftSessionState::signedOut().account());
}

// Both Portuguese regions get the Portuguese text, while Spanish falls back to English. A server
// message is passed through in any language.
TEST(MicrosoftAuthError, TextsFollowTheFirstPreferredLanguage) {
    struct Case {
        const char* language;
        MicrosoftAuthError error;
        QString expected;
    };
    // The consent text ends with a blank line and the server's detail. With an empty detail the
    // two line breaks remain, as the second Brazilian row shows.
    const Case cases[] = {
        {"pt_BR.UTF-8", MicrosoftAuthError::cancelled(), QStringLiteral("Login cancelado.")},
        {"pt_PT.UTF-8", MicrosoftAuthError::notSignedIn(),
         QStringLiteral("Entre na sua conta Microsoft 365 em Ajustes › Contas.")},
        {"en_GB.UTF-8", MicrosoftAuthError::notConfigured(),
         QStringLiteral("Missing the Microsoft Entra Client ID. Open Settings › Accounts.")},
        {"es_ES.UTF-8", MicrosoftAuthError::cancelled(), QStringLiteral("Sign-in cancelled.")},
        {"en_US.UTF-8", MicrosoftAuthError::consentRequired(QStringLiteral("AADSTS65001")),
         QStringLiteral("Your organization requires admin approval for this app. Use \"Open in "
                        "Outlook\" meanwhile.\n\nAADSTS65001")},
        {"pt_BR.UTF-8", MicrosoftAuthError::consentRequired(QString()),
         QStringLiteral("A empresa exige aprovação do administrador para este app. Use \"Abrir no "
                        "Outlook\" enquanto isso.\n\n")},
        {"pt_BR.UTF-8", MicrosoftAuthError::server(QStringLiteral("as it is")),
         QStringLiteral("as it is")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.language);
        // The null entry removes LANGUAGE, which would otherwise take precedence over LC_ALL. The
        // errors in the table were built before this, so the language is chosen when
        // errorDescription is called.
        const ScopedEnvironment environment{{"LANGUAGE", nullptr}, {"LC_ALL", test.language}};
        EXPECT_EQ(test.error.errorDescription(), test.expected);
    }
    EXPECT_TRUE(MicrosoftAuthError::consentRequired({}).isConsentProblem());
    EXPECT_FALSE(MicrosoftAuthError::cancelled().isConsentProblem());
}

// The reason is translated ("indisponível"), but the operation is not: remove appears as "delete"
// inside the Portuguese sentence.
TEST(KeychainErrorText, NamesTheOperationAndTheReason) {
    const ScopedEnvironment portuguese{{"LANGUAGE", nullptr}, {"LC_ALL", "pt_BR.UTF-8"}};
    EXPECT_EQ(
        orvo::core::keychainErrorDescription(
            KeychainError(KeychainError::Operation::remove, KeychainError::Reason::unavailable)),
        QStringLiteral("O chaveiro do sistema recusou guardar o login (delete, indisponível)."));
}

} // namespace
