/*
 * Checks the interactive sign-in of MicrosoftAuth and what stays of it after a restart. A fake
 * window answers the authorize address with a redirect, the scripted server answers the code
 * exchange, and the tests compare both requests with the resulting state and the keychain writes.
 * For a restart, a test makes another auth object over the same keychain and marker file. Locked
 * keyrings show that a refused sign-out is remembered and finished later. Failures and server
 * answers have to be set before the call that meets them.
 */
#include "RoridoDizi/Microsoft/Auth/Pkce.h"
#include "tests/RoridoDizi/Microsoft/Auth/MicrosoftAuthFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QStringList>
#include <QJsonDocument>
#include <QJsonObject>

using orvo::core::MicrosoftAccount;
using orvo::core::MicrosoftAuthError;
using orvo::core::MicrosoftSessionState;
using orvo::platform::KeychainError;
using namespace orvo::test;
namespace core = orvo::core;

namespace {

using SignInTest = MicrosoftAuthFixture;

// Keeps order and repeats, so a comparison also shows that the fields are sorted and sent once.
QStringList fieldNames(const FakeTokenServer::Request& request) {
    QStringList names;
    for (const auto& field : request.fields)
        names.append(field.first);
    return names;
}

TEST_F(SignInTest, FirstSignInAsksForTheSortedBaseScopesAndExchangesTheCodeWithItsVerifier) {
    auto auth = makeAuth();
    std::vector<std::optional<MicrosoftAccount>> told;
    const auto observation =
        auth->observeAccount([&](const auto& account) { told.push_back(account); });

    signIn(*auth, ana);

    ASSERT_EQ(web->shown.size(), 1u);
    const QUrl shown = web->shown[0].url;
    EXPECT_TRUE(shown.toString().startsWith(
        server.loginRoot().toString() + QStringLiteral("/organizations/oauth2/v2.0/authorize?")));
    // Looked for in the encoded address, where the spaces between scopes must be "%20". The order
    // is by character code, with capitals before small letters, so "User.Read" stands before
    // "offline_access".
    EXPECT_TRUE(shown.toEncoded().contains(
        "scope=Calendars.ReadWrite%20People.Read%20User.Read%20offline_access%20openid%20profile"));
    const QUrlQuery query(shown);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("client_id")), QStringLiteral("client-123"));
    // The address is percent-encoded inside the query, so it is decoded in full before the
    // comparison. The exchange below must repeat the same address.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
              web->redirectURI);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("prompt")), QStringLiteral("select_account"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge_method")),
              QStringLiteral("S256"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state")), web->shown[0].state);
    // No account is held yet, so there is none to hint.
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("login_hint")));

    ASSERT_EQ(server.requests().size(), 1);
    const auto& exchange = server.requests()[0];
    EXPECT_EQ(exchange.method, "POST");
    EXPECT_EQ(exchange.path, "/organizations/oauth2/v2.0/token");
    EXPECT_EQ(exchange.contentType, "application/x-www-form-urlencoded");
    // No client secret is among the fields; the verifier is what ties the exchange to the request
    // shown in the window.
    EXPECT_EQ(fieldNames(exchange), (QStringList{"client_id", "code", "code_verifier", "grant_type",
                                                 "redirect_uri", "scope"}));
    EXPECT_EQ(exchange.field(QStringLiteral("code")), QStringLiteral("the-code"));
    EXPECT_EQ(exchange.field(QStringLiteral("redirect_uri")), web->redirectURI);
    // The window's address carried just the hash of the verifier. Hashing the verifier sent here
    // must give that same challenge, or the server could not match the two.
    EXPECT_EQ(orvo::core::codeChallenge(exchange.field(QStringLiteral("code_verifier"))),
              query.queryItemValue(QStringLiteral("code_challenge")));

    EXPECT_EQ(auth->state(), MicrosoftSessionState::signedIn(ana, auth->grantedScopes()));
    EXPECT_EQ(told, (std::vector<std::optional<MicrosoftAccount>>{ana}));
    EXPECT_EQ(keychain->writes, (QStringList{"set microsoft.tokens", "set microsoft.account"}));
    // Parsed back instead of compared as text, so the layout of the JSON does not matter.
    EXPECT_EQ(MicrosoftAccount::fromJson(keychain->items.at(QStringLiteral("microsoft.account"))),
              ana);
    EXPECT_FALSE(auth->storageError());
}

TEST_F(SignInTest, ASignInForAnExtraScopeAddsItToTheGrantedOnesAndHintsTheAccount) {
    auto auth = makeAuth();
    signIn(*auth, ana);
    // The answer names two scopes and no refresh token, and it leaves out User.Read and
    // People.Read, which the first sign-in had.
    server.scriptTokens(QStringLiteral("access-2"), {}, 3600,
                        QStringLiteral("User.ReadBasic.All Calendars.ReadWrite"), idTokenFor(ana));

    std::vector<std::optional<MicrosoftAccount>> told;
    const auto observation =
        auth->observeAccount([&](const auto& account) { told.push_back(account); });
    const auto outcome = waitForOutcome(auth->signIn({QStringLiteral("User.ReadBasic.All")}));

    ASSERT_FALSE(outcome.error);
    const QByteArray shown = web->shown.back().url.toEncoded();
    // The request joins the new scope to those already granted and sorts the whole. The "&" at the
    // end makes sure that no further scope follows "profile".
    EXPECT_TRUE(shown.contains("scope=Calendars.ReadWrite%20People.Read%20User.Read%20"
                               "User.ReadBasic.All%20offline_access%20openid%20profile&"));
    EXPECT_TRUE(shown.contains("login_hint=ana%40contoso.com"));
    EXPECT_TRUE(shown.contains("prompt=select_account"));
    EXPECT_TRUE(told.empty()) << "the same account again is no change";
    // The list follows the answer, not the request: its two scopes in their own order, then
    // offline_access, openid and profile, which the answer did not name. User.Read and People.Read
    // are gone from it.
    EXPECT_EQ(auth->grantedScopes(), (QStringList{"User.ReadBasic.All", "Calendars.ReadWrite",
                                                  "offline_access", "openid", "profile"}));
}

TEST_F(SignInTest, WithoutAClientIdNoWindowIsShown) {
    // Takes away the client id that the fixture's constructor set.
    settings->values.clear();
    auto auth = makeAuth();
    const auto outcome = waitForOutcome(auth->signIn());
    EXPECT_EQ(authError(outcome.error), MicrosoftAuthError::notConfigured());
    // The missing id is found first, so the user is not asked to sign in for nothing.
    EXPECT_TRUE(web->shown.empty());
}

TEST_F(SignInTest, WithoutASecureRandomSourceTheSignInFailsBeforeAnyWindow) {
    // Filled in by hand because makeAuth leaves randomBytes at its default.
    core::MicrosoftAuth::Services services;
    services.store = keychain;
    services.network = &network;
    services.webAuthenticator = web;
    services.config =
        std::make_shared<core::MicrosoftConfig>(settings, server.loginRoot(), std::nullopt);
    // An empty optional means that no random bytes could be had. The sign-in must stop there
    // instead of going on with values that could be guessed.
    services.randomBytes = [](qsizetype) { return std::optional<QByteArray>(); };
    core::MicrosoftAuth auth(std::move(services));

    const auto outcome = waitForOutcome(auth.signIn());
    const auto error = authError(outcome.error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), MicrosoftAuthError::Kind::server);
    EXPECT_TRUE(web->shown.empty());
}

TEST_F(SignInTest, RedirectsThatEndTheSignInWithAnError) {
    struct Case {
        const char* name;
        QString query; // "%state" stands for the state that was sent
        MicrosoftAuthError expected;
    };
    // "%0A" is a line break, and what follows it is cut off: "first%20line%0Asecond" becomes
    // "server_error: first line". A wrong state, a missing state and a missing code all give the
    // same message.
    const Case cases[] = {
        {"access denied is a cancellation", QStringLiteral("error=access_denied&state=%state"),
         MicrosoftAuthError::cancelled()},
        {"a consent marker wins over access denied",
         QStringLiteral(
             "error=access_denied&error_description=AADSTS65001%3A%20consent%0Amore&state=%state"),
         MicrosoftAuthError::consentRequired(QStringLiteral("AADSTS65001: consent"))},
        {"another error keeps the first line of its description",
         QStringLiteral("error=server_error&error_description=first%20line%0Asecond&state=%state"),
         MicrosoftAuthError::server(QStringLiteral("server_error: first line"))},
        {"a \"+\" in the description is a space, an encoded one a plus",
         QStringLiteral("error=server_error&error_description=Try+again%2B+later&state=%state"),
         MicrosoftAuthError::server(QStringLiteral("server_error: Try again+ later"))},
        {"an error without description repeats its code",
         QStringLiteral("error=temporarily_unavailable&state=%state"),
         MicrosoftAuthError::server(
             QStringLiteral("temporarily_unavailable: temporarily_unavailable"))},
        {"a state differing in case", QStringLiteral("code=c&state=%lowerstate"),
         MicrosoftAuthError::server(QStringLiteral("Resposta de login inválida."))},
        {"no state", QStringLiteral("code=c"),
         MicrosoftAuthError::server(QStringLiteral("Resposta de login inválida."))},
        {"no code", QStringLiteral("state=%state"),
         MicrosoftAuthError::server(QStringLiteral("Resposta de login inválida."))},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The keychain is shared by the cases, but none of them writes to it, so each new object
        // starts signed out.
        auto auth = makeAuth();
        // The redirect is built when the window is shown, because the state does not exist before
        // that. The lambda refers to the current case and is replaced in the next turn.
        web->answer = [&](const FakeWebAuthenticator::Shown& shown) {
            QString query = test.query;
            // The state is compared with regard to case, so its small-letter copy must be refused.
            // This needs a state with at least one capital letter.
            query.replace(QStringLiteral("%lowerstate"), shown.state.toLower());
            query.replace(QStringLiteral("%state"), shown.state);
            return FakeWebAuthenticator::redirectWith(shown, query);
        };
        const auto outcome = waitForOutcome(auth->signIn());
        EXPECT_EQ(authError(outcome.error), test.expected);
        EXPECT_EQ(auth->state(), MicrosoftSessionState::signedOut());
        EXPECT_TRUE(keychain->writes.isEmpty());
    }
    // The server keeps its requests from case to case, so one look at the end covers all of them.
    EXPECT_TRUE(server.requests().isEmpty()) << "no code was exchanged";
}

TEST_F(SignInTest, TokenEndpointRefusalsDuringTheExchangeLeaveEverythingAsItWas) {
    auto auth = makeAuth();
    signIn(*auth, ana);
    keychain->writes.clear();
    // The code at the head of the description makes this a consent problem, although the error is
    // the same "invalid_grant" that ends a session when a refresh token has expired.
    server.scriptError(
        400,
        R"({"error":"invalid_grant","error_description":"AADSTS90094: admin approval needed"})");

    const auto outcome = waitForOutcome(auth->signIn());

    EXPECT_EQ(authError(outcome.error), MicrosoftAuthError::consentRequired(
                                            QStringLiteral("AADSTS90094: admin approval needed")));
    // A new sign-in replaces the session only once it has succeeded, so a failed one costs the
    // user nothing.
    EXPECT_EQ(auth->account(), ana);
    // Ana's answer named six scopes and three more are appended to it, 6 + 3 = 9, so this number
    // stands for an unchanged list.
    EXPECT_EQ(auth->grantedScopes().size(), 9);
    EXPECT_TRUE(keychain->writes.isEmpty());
}

TEST_F(SignInTest, AnAnswerWithoutIdentityTokenKeepsTheHeldAccountOrFails) {
    auto auth = makeAuth();
    // Without an identity token the answer does not say who signed in, and at this point no
    // account is held that could stand in.
    server.scriptTokens(QStringLiteral("access"), QStringLiteral("refresh"));
    const auto first = waitForOutcome(auth->signIn());
    EXPECT_EQ(authError(first.error), MicrosoftAuthError::server(QStringLiteral(
                                          "A Microsoft não devolveu os dados da conta.")));
    EXPECT_FALSE(auth->isSignedIn());

    signIn(*auth, ana);
    // The same kind of answer is accepted now, because Ana's account is held and is kept.
    server.scriptTokens(QStringLiteral("access-3"), QStringLiteral("refresh-3"));
    const auto again = waitForOutcome(auth->signIn());
    ASSERT_FALSE(again.error);
    EXPECT_EQ(*again.value, ana);
}

TEST_F(SignInTest, TwoSignInsStartedTogetherShareOneWindow) {
    auto auth = makeAuth();
    // One answer is enough for both callers; a second exchange would find none.
    server.scriptTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600, {},
                        idTokenFor(ana));

    auto first = auth->signIn();
    // Called before anything waits on the first, so it finds that sign-in still running and joins
    // it.
    auto second = auth->signIn();
    const auto firstOutcome = waitForOutcome(std::move(first));
    const auto secondOutcome = waitForOutcome(std::move(second));

    EXPECT_EQ(web->shown.size(), 1u);
    EXPECT_EQ(firstOutcome.value, ana);
    EXPECT_EQ(secondOutcome.value, ana);
}

TEST_F(SignInTest, ACallerNeedingAScopeTheRunningSignInLacksOpensASecondWindowAfterIt) {
    auto auth = makeAuth();
    server.scriptTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600,
                        QStringLiteral("User.Read Calendars.ReadWrite"), idTokenFor(ana));
    // The answers are taken in the order they are queued: the first goes to the plain sign-in,
    // this one to the sign-in with the extra scope.
    server.scriptTokens(QStringLiteral("access-2"), {}, 3600,
                        QStringLiteral("User.Read Calendars.ReadWrite User.ReadBasic.All"),
                        idTokenFor(ana));

    auto plain = auth->signIn();
    // The running sign-in did not ask for this scope, so joining it would not help. The caller
    // waits for it to end and then opens a window of its own.
    auto withPhotos = auth->signIn({QStringLiteral("User.ReadBasic.All")});
    const auto plainOutcome = waitForOutcome(std::move(plain));
    const auto photosOutcome = waitForOutcome(std::move(withPhotos));

    ASSERT_FALSE(plainOutcome.error);
    ASSERT_FALSE(photosOutcome.error);
    ASSERT_EQ(web->shown.size(), 2u);
    EXPECT_FALSE(web->shown[0].url.toEncoded().contains("User.ReadBasic.All"));
    EXPECT_TRUE(web->shown[1].url.toEncoded().contains("User.ReadBasic.All"));
    // Asked for in small letters although granted with capitals, since case does not count in
    // scope names.
    EXPECT_TRUE(auth->missingScopes({QStringLiteral("user.readbasic.all")}).isEmpty());
}

TEST_F(SignInTest, CancellingEndsTheWaitAndANewSignInCanStart) {
    auto auth = makeAuth();
    auto waiting = auth->signIn();
    // No token answer is scripted, so the sign-in cannot have completed before it is cancelled.
    auth->cancelSignIn();
    EXPECT_EQ(authError(waitForOutcome(std::move(waiting)).error), MicrosoftAuthError::cancelled());

    // A new sign-in must not join the cancelled one, or it would end in the same error.
    signIn(*auth, ana);
    EXPECT_EQ(auth->account(), ana);
}

TEST_F(SignInTest, AKeyringThatRefusesWritesLeavesTheUserSignedInForThisRun) {
    // Refuses the tokens item, which is the first of the two to be written.
    keychain->writeFailures[QStringLiteral("microsoft.tokens")] = KeychainError::Reason::locked;
    auto auth = makeAuth();
    int storageNotices = 0;
    QObject::connect(auth.get(), &core::MicrosoftAuth::storageErrorChanged,
                     [&] { ++storageNotices; });

    signIn(*auth, ana);

    // The session is held in memory, so a failed store does not end it.
    EXPECT_TRUE(auth->isSignedIn());
    ASSERT_TRUE(auth->storageError());
    EXPECT_EQ(auth->storageError()->reason(), KeychainError::Reason::locked);
    EXPECT_EQ(auth->storageErrorDescription(),
              QStringLiteral("The system keyring refused to store the sign-in (store, locked)."));
    // The attempt is recorded although it failed. An account record without its tokens would be of
    // no use at the next start, so it is not written.
    EXPECT_EQ(keychain->writes, QStringList{"set microsoft.tokens"})
        << "the account write is skipped";
    EXPECT_EQ(storageNotices, 1);
}

// Restarts ---------------------------------------------------------------------------------

TEST_F(SignInTest, ARestartComesBackSignedInWithoutTellingAnyone) {
    {
        // The block ends the first object before the second reads the keychain, as a real restart
        // would.
        auto first = makeAuth();
        signIn(*first, ana);
    }
    auto restarted = makeAuth();
    EXPECT_EQ(restarted->state(), MicrosoftSessionState::signedIn(ana, restarted->grantedScopes()));
    EXPECT_EQ(waitForOutcome(restarted->accessToken()).value, QStringLiteral("access-1"));
    // The clock has not moved, so the token still has its hour and the one request is the code
    // exchange of the first sign-in.
    EXPECT_TRUE(server.requests().size() == 1) << "served from the stored set";
}

TEST_F(SignInTest, StoredItemsThatCannotBeUsedLeaveTheUserSignedOut) {
    struct Case {
        const char* name;
        std::function<void(std::map<QString, QByteArray>&)> spoil;
    };
    // Both items have to be there, be readable and belong together. The tokens can be told apart
    // by account, so Bruno's record beside Ana's tokens counts as no sign-in.
    const Case cases[] = {
        {"tokens not JSON",
         [](auto& items) { items[QStringLiteral("microsoft.tokens")] = "{not json"; }},
        {"account without e-mail",
         [](auto& items) { items[QStringLiteral("microsoft.account")] = R"({"name":"Ana"})"; }},
        {"tokens without scopes",
         [](auto& items) {
             // Takes out the scopes and leaves the rest as stored, so the case fails for that
             // reason alone.
             QJsonObject tokens =
                 QJsonDocument::fromJson(items[QStringLiteral("microsoft.tokens")]).object();
             tokens.remove(QStringLiteral("scopes"));
             items[QStringLiteral("microsoft.tokens")] = QJsonDocument(tokens).toJson();
         }},
        {"tokens of another account beside this record",
         [](auto& items) { items[QStringLiteral("microsoft.account")] = bruno.toJson(); }},
        {"the account record missing",
         [](auto& items) { items.erase(QStringLiteral("microsoft.account")); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Replaced before makeAuth copies the pointer, so that a case does not start with the
        // spoiled items of the one before.
        keychain = std::make_shared<FakeKeychain>();
        {
            auto first = makeAuth();
            signIn(*first, ana);
        }
        test.spoil(keychain->items);
        auto restarted = makeAuth();
        EXPECT_EQ(restarted->state(), MicrosoftSessionState::signedOut());
        // The keyring did answer, so items that cannot be used are no storage error.
        EXPECT_FALSE(restarted->storageError());
    }
}

TEST_F(SignInTest, AKeyringLockedAtStartIsNoSignOutAndIsReadAgainLater) {
    {
        auto first = makeAuth();
        signIn(*first, ana);
    }
    keychain->writes.clear();
    // Reads fail from here on while the items stay in place. A keyring that does not answer says
    // nothing about whether a session is stored, so it must not be taken for an empty one.
    keychain->readFailure = KeychainError::Reason::locked;
    auto auth = makeAuth();
    std::vector<std::optional<MicrosoftAccount>> told;
    const auto observation =
        auth->observeAccount([&](const auto& account) { told.push_back(account); });

    EXPECT_FALSE(auth->isSignedIn());
    EXPECT_TRUE(auth->isWaitingForKeyring());
    // Fails like a call without a session, but must not delete or overwrite the items that could
    // not be read.
    EXPECT_EQ(authError(waitForOutcome(auth->accessToken()).error),
              MicrosoftAuthError::notSignedIn());
    EXPECT_TRUE(keychain->writes.isEmpty()) << "nothing stored is touched";
    EXPECT_EQ(keychain->items.size(), 2u);

    keychain->readFailure.reset();
    // Asking for a token reads the keyring again, so the session comes back without a new sign-in
    // or a call to retryKeyring.
    EXPECT_EQ(waitForOutcome(auth->accessToken()).value, QStringLiteral("access-1"));
    EXPECT_TRUE(auth->isSignedIn());
    EXPECT_FALSE(auth->isWaitingForKeyring());
    // The observer was registered while no account was known, so it is told of the restored one.
    EXPECT_EQ(told, (std::vector<std::optional<MicrosoftAccount>>{ana}));
}

// The log is read by whoever mends the program, so it is English in every session.
TEST_F(SignInTest, TheLockedKeyringIsLoggedInEnglishUnderAPortugueseLocale) {
    {
        auto first = makeAuth();
        signIn(*first, ana);
    }
    keychain->readFailure = KeychainError::Reason::locked;
    // LC_ALL and LC_MESSAGES take precedence over LANG, so a value left over from the machine
    // could decide the language instead.
    const ScopedEnvironment portuguese{{"LANGUAGE", "pt_BR"},
                                       {"LC_ALL", nullptr},
                                       {"LC_MESSAGES", nullptr},
                                       {"LANG", "pt_BR.UTF-8"}};
    // Static because a message handler is a plain function pointer, which leaves no room for a
    // capture. It outlives the test, so it is emptied first.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            logged.append(message);
        });
    // The keyring is read during construction, so the handler is needed around this call alone.
    auto auth = makeAuth();
    // Put back before the checks, so that the messages of later tests do not end up in the list.
    qInstallMessageHandler(previous);

    EXPECT_TRUE(auth->isWaitingForKeyring());
    // Looks for the one text among all messages, since others may be logged as well.
    EXPECT_TRUE(logged.contains(
        QStringLiteral("The keyring did not answer while reading the sign-in: locked")))
        << logged.join(u'\n').toStdString();
}

TEST_F(SignInTest, ASignOutTheLockedKeyringRefusesIsFinishedOnceItUnlocks) {
    auto auth = makeAuth();
    signIn(*auth, ana);
    keychain->writes.clear();
    keychain->writeFailures[QStringLiteral("microsoft.tokens")] = KeychainError::Reason::locked;

    auth->signOut();

    // The sign-out takes effect for the user at once, whatever the keyring does; what remains is
    // to remove the stored items.
    EXPECT_EQ(auth->state(), MicrosoftSessionState::signedOut());
    EXPECT_TRUE(auth->isSignOutPending());
    ASSERT_TRUE(auth->storageError());
    EXPECT_EQ(auth->storageError()->reason(), KeychainError::Reason::locked);
    // Only the tokens item is set to refuse, yet the account record is still there too: the
    // removal stops at the first refusal.
    EXPECT_EQ(keychain->items.size(), 2u) << "the locked keyring kept both items";
    // That the file exists is its whole message, so it needs no content.
    QFile marker(pendingSignOutFile());
    ASSERT_TRUE(marker.exists());
    EXPECT_EQ(marker.size(), 0) << "the marker holds nothing of the session";
    EXPECT_EQ(marker.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // A restart while the keyring is still locked does not sign the user in again.
    auth.reset();
    // Reading works here, as only writes are refused. It is the marker that keeps the stored
    // session from coming back.
    auto restarted = makeAuth();
    EXPECT_EQ(restarted->state(), MicrosoftSessionState::signedOut());
    EXPECT_EQ(authError(waitForOutcome(restarted->accessToken()).error),
              MicrosoftAuthError::notSignedIn());
    EXPECT_TRUE(restarted->isSignOutPending());
    // The new object reports the problem too, so the user still learns of the unfinished sign-out
    // after a restart.
    ASSERT_TRUE(restarted->storageError());

    keychain->writeFailures.clear();
    // Tries the removal again now that the keyring accepts it, and clears the error with it.
    restarted->retryKeyring();
    EXPECT_FALSE(restarted->isSignOutPending());
    EXPECT_FALSE(restarted->storageError());
    EXPECT_TRUE(keychain->items.empty());
    // The marker goes together with the items. Left behind, it would speak against a later
    // session; removed while the items stayed, it would let the next start sign the user in again.
    EXPECT_FALSE(QFile::exists(pendingSignOutFile()));
    EXPECT_EQ(makeAuth()->state(), MicrosoftSessionState::signedOut());
}

TEST_F(SignInTest, ASignInAfterAPendingSignOutFinishesItAndKeepsTheNewSession) {
    auto auth = makeAuth();
    signIn(*auth, ana);
    // Set after the sign-in, whose own write of this item has to succeed.
    keychain->writeFailures[QStringLiteral("microsoft.tokens")] = KeychainError::Reason::locked;
    auth->signOut();
    ASSERT_TRUE(auth->isSignOutPending());

    keychain->writeFailures.clear();
    // No call to retryKeyring comes before this: the sign-in itself has to settle the pending
    // sign-out.
    signIn(*auth, bruno);

    EXPECT_FALSE(auth->isSignOutPending());
    // A marker that stayed would make the next start treat Bruno's stored session as signed out.
    EXPECT_FALSE(QFile::exists(pendingSignOutFile()));
    // A new object knows just what is stored, so this shows that finishing the old sign-out did
    // not delete the items of the new session.
    EXPECT_EQ(makeAuth()->account(), bruno);
}

} // namespace
