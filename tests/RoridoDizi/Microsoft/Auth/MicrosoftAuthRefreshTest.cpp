/*
 * Exercises how MicrosoftAuth hands out access tokens after a sign-in: from memory while enough
 * time is left, otherwise through a refresh at the token endpoint that waiting callers share.
 * SetUp signs in as Ana and clears the recordings, so the tests see what happens afterwards. They
 * move the fixture's clock, queue an answer, ask for a token and check its value, the requests,
 * the keychain writes and the accounts told to the observer. Held answers keep a refresh open
 * while a sign-out or another sign-in takes place.
 */
#include "RoridoDizi/Microsoft/Auth/TokenEndpoint.h"
#include "tests/RoridoDizi/Microsoft/Auth/MicrosoftAuthFixture.h"

#include <QCoro/QCoroAsyncGenerator>

using orvo::core::MicrosoftAccount;
using orvo::core::MicrosoftAuthError;
using orvo::core::MicrosoftSessionState;
using orvo::platform::Cancelled;
using namespace orvo::test;

namespace {

// Signed in as Ana with "access-1", valid until an hour after the fixture's now.
class RefreshTest : public MicrosoftAuthFixture {
protected:
    // Also called by the table tests to start a case afresh. It replaces the auth object and the
    // observation, but the server's earlier requests and the moved clock stay, so those tests
    // count from a mark and measure time from signedInAt.
    void SetUp() override {
        auth = makeAuth();
        signIn(*auth, ana);
        told.clear();
        // Registered after the sign-in and not told the account already held, so `told` has later
        // changes only.
        observation =
            auth->observeAccount([this](const auto& account) { told.push_back(account); });
        keychain->writes.clear();
        signedInAt = now;
    }

    // The sign-in's token lasts 3600 seconds, so this leaves it exactly none.
    void expireToken() { now = signedInAt.addingSeconds(3600); }
    // The code exchange of a sign-in reaches the same server with another grant type and adds 0
    // here.
    int refreshRequests() const {
        int count = 0;
        for (const auto& request : server.requests())
            count += request.field(QStringLiteral("grant_type")) == QLatin1String("refresh_token");
        return count;
    }

    // As a member of the derived class it is destroyed before the fakes of the base class that it
    // uses.
    std::unique_ptr<orvo::core::MicrosoftAuth> auth;
    std::vector<std::optional<MicrosoftAccount>> told;
    std::shared_ptr<orvo::core::AgendaObservation> observation;
    orvo::platform::Date signedInAt;
};

TEST_F(RefreshTest, ATokenIsServedFromMemoryOnlyWhileItHasMoreThanTwoMinutesLeft) {
    struct Case {
        const char* name;
        double secondsLeft;
        bool refreshes;
    };
    const Case cases[] = {
        {"an hour left", 3600, false},
        {"121 seconds left", 121, false},
        {"exactly 120 seconds left", 120, true},
        {"expired", -5, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A case that refreshed leaves "access-2" in the session, while the next one expects to
        // start with "access-1".
        SetUp();
        const int before = refreshRequests();
        // With 121 seconds left the clock stands 3600 - 121 = 3479 seconds after the sign-in; with
        // -5 it stands at 3605, five seconds past the expiry.
        now = signedInAt.addingSeconds(3600 - test.secondsLeft);
        // Scripted only where a refresh is due, since an unused answer could be taken by the next
        // case's sign-in.
        if (test.refreshes)
            server.scriptTokens(QStringLiteral("access-2"), QStringLiteral("refresh-2"));
        const auto outcome = waitForOutcome(auth->accessToken());
        EXPECT_EQ(outcome.value,
                  test.refreshes ? QStringLiteral("access-2") : QStringLiteral("access-1"));
        EXPECT_EQ(refreshRequests() - before, test.refreshes ? 1 : 0);
    }
}

TEST_F(RefreshTest, ATokenServedFromMemoryStaysForTheNextCaller) {
    const int before = refreshRequests();
    EXPECT_EQ(waitForOutcome(auth->accessToken()).value, QStringLiteral("access-1"));
    // Fails if the first call moved the token out of the held set instead of copying it.
    EXPECT_EQ(waitForOutcome(auth->accessToken()).value, QStringLiteral("access-1"));
    EXPECT_EQ(refreshRequests(), before);
}

TEST_F(RefreshTest, ARefreshSendsTheHeldRefreshTokenAndScopesAndKeepsTheNewSet) {
    server.scriptTokens(QStringLiteral("access-2"), QStringLiteral("refresh-2"), 3600);

    const auto outcome = waitForOutcome(auth->accessToken(/*forceRefresh=*/true));

    EXPECT_EQ(outcome.value, QStringLiteral("access-2"));
    const auto& request = server.requests().back();
    QStringList names;
    for (const auto& field : request.fields)
        names.append(field.first);
    // The names are compared in order, so the form must carry them sorted.
    EXPECT_EQ(names, (QStringList{"client_id", "grant_type", "refresh_token", "scope"}));
    EXPECT_EQ(request.field(QStringLiteral("refresh_token")), QStringLiteral("refresh-1"));
    EXPECT_EQ(request.field(QStringLiteral("scope")), auth->grantedScopes().join(u' '));
    // Both items are written again although the account is the same.
    EXPECT_EQ(keychain->writes, (QStringList{"set microsoft.tokens", "set microsoft.account"}));
    EXPECT_TRUE(told.empty()) << "a refresh changes no account";
    EXPECT_EQ(waitForOutcome(makeAuth()->accessToken()).value, QStringLiteral("access-2"))
        << "the new set was stored";
}

TEST_F(RefreshTest, TenCallersWithAnExpiredTokenShareOneRefresh) {
    expireToken();
    // The answer is held back so that the refresh is still running when the last caller arrives.
    server.scriptTokens(QStringLiteral("access-2"), QStringLiteral("refresh-2"), 3600, {}, {},
                        /*held=*/true);

    std::vector<QCoro::Task<QString>> callers;
    // Callers 0, 3, 6 and 9 force a refresh and the other six merely find the token expired; both
    // kinds must join the same request.
    for (int index = 0; index < 10; ++index)
        callers.push_back(auth->accessToken(/*forceRefresh=*/index % 3 == 0));
    // The first request was the code exchange in SetUp, so the second is the refresh, now waiting
    // for its answer.
    QCoro::waitFor(server.waitForRequests(2));
    server.releaseHeld();

    for (auto& caller : callers)
        EXPECT_EQ(waitForOutcome(std::move(caller)).value, QStringLiteral("access-2"));
    EXPECT_EQ(refreshRequests(), 1);
    // One token set and one account record make 2 writes, where ten separate refreshes would make
    // 20.
    EXPECT_EQ(keychain->writes.size(), 2);
}

// A refused refresh token cannot be used again, so the session ends as in a sign-out: both items
// are deleted and the observer is told once that no account is left.
TEST_F(RefreshTest, ARefusedRefreshTokenSignsTheUserOut) {
    expireToken();
    server.scriptError(400,
                       R"({"error":"invalid_grant","error_description":"AADSTS70008: expired"})");

    const auto outcome = waitForOutcome(auth->accessToken());

    const auto error = authError(outcome.error);
    EXPECT_EQ(error, MicrosoftAuthError::notSignedIn());
    EXPECT_EQ(error->errorDescription(),
              QStringLiteral("Sign in to Microsoft 365 in Settings › Accounts."));
    EXPECT_EQ(auth->state(), MicrosoftSessionState::signedOut());
    EXPECT_EQ(told, (std::vector<std::optional<MicrosoftAccount>>{std::nullopt}));
    EXPECT_EQ(keychain->writes,
              (QStringList{"delete microsoft.tokens", "delete microsoft.account"}));
    EXPECT_TRUE(keychain->items.empty());
}

// These failures say nothing against the refresh token itself. The session, the stored items and
// the observer are left alone, and the same token can be tried again.
TEST_F(RefreshTest, AConsentProblemOrALostNetworkKeepsTheSession) {
    struct Case {
        const char* name;
        std::vector<FakeTokenServer::Reply> replies;
        bool isConsent;
    };
    const Case cases[] = {
        {"consent",
         {{400, R"({"error":"interaction_required","error_description":"AADSTS65001: consent"})"}},
         true},
        // Every connection closed unanswered: the network layer may repeat the request itself
        // first.
        {"connection dropped", {}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetUp();
        expireToken();
        for (const auto& reply : test.replies)
            server.script(reply);
        // The consent case has a scripted reply; the other has none and needs its connections
        // closed.
        server.dropEveryConnection = !test.isConsent;

        const auto outcome = waitForOutcome(auth->accessToken());
        // Lifted before the second attempt below, which has to get through.
        server.dropEveryConnection = false;

        ASSERT_TRUE(outcome.error);
        const auto error = authError(outcome.error);
        EXPECT_EQ(error.has_value() && error->isConsentProblem(), test.isConsent);
        if (!test.isConsent) {
            EXPECT_TRUE(holds<orvo::core::TokenTransportError>(outcome.error));
        }
        EXPECT_TRUE(auth->isSignedIn());
        EXPECT_TRUE(told.empty());
        EXPECT_TRUE(keychain->writes.isEmpty());

        // The failed attempts may have been recorded as well, so counting starts here.
        const int before = refreshRequests();
        server.scriptTokens(QStringLiteral("access-2"), QStringLiteral("refresh-2"));
        EXPECT_EQ(waitForOutcome(auth->accessToken()).value, QStringLiteral("access-2"));
        EXPECT_EQ(refreshRequests() - before, 1) << "the next call tries again";
    }
}

TEST_F(RefreshTest, AnHtmlErrorPageBecomesAServerErrorWithItsFirstLine) {
    expireToken();
    server.scriptError(502, "<html>\n<body>Bad gateway</body></html>", "text/html");
    const auto outcome = waitForOutcome(auth->accessToken());
    // The body is not JSON, so the error is built from the status and the body's first line: 502
    // and "<html>" give "http_502: <html>", and the second line is dropped.
    EXPECT_EQ(authError(outcome.error),
              MicrosoftAuthError::server(QStringLiteral("http_502: <html>")));
    EXPECT_TRUE(auth->isSignedIn());
}

TEST_F(RefreshTest, AnAnswerWithoutScopeOrRefreshTokenKeepsThoseOfTheHeldSet) {
    const QStringList scopesBefore = auth->grantedScopes();
    // Names an access token alone, so a set stored just as answered would lose its scopes and its
    // refresh token.
    server.scriptTokens(QStringLiteral("access-2"));
    ASSERT_EQ(waitForOutcome(auth->accessToken(true)).value, QStringLiteral("access-2"));
    EXPECT_EQ(auth->grantedScopes(), scopesBefore);

    server.scriptTokens(QStringLiteral("access-3"));
    ASSERT_EQ(waitForOutcome(auth->accessToken(true)).value, QStringLiteral("access-3"));
    // The second refresh still sends "refresh-1", because the first answer brought no replacement.
    EXPECT_EQ(server.requests().back().field(QStringLiteral("refresh_token")),
              QStringLiteral("refresh-1"));
}

TEST_F(RefreshTest, ASignOutDuringARefreshCancelsItAndNothingComesBack) {
    expireToken();
    server.scriptTokens(QStringLiteral("access-2"), QStringLiteral("refresh-2"), 3600, {}, {},
                        /*held=*/true);
    auto first = auth->accessToken();
    auto second = auth->accessToken();
    // Makes sure the refresh has reached the server; a sign-out before that would not test a
    // running one.
    QCoro::waitFor(server.waitForRequests(2));

    auth->signOut();
    // Let go after the sign-out: the answer carries a good token set, which must neither be stored
    // nor bring the session back.
    server.releaseHeld();

    EXPECT_TRUE(holds<Cancelled>(waitForOutcome(std::move(first)).error));
    EXPECT_TRUE(holds<Cancelled>(waitForOutcome(std::move(second)).error));
    EXPECT_EQ(auth->state(), MicrosoftSessionState::signedOut());
    EXPECT_TRUE(keychain->items.empty());
    // A late store of "access-2" would show here as a "set" entry.
    EXPECT_EQ(keychain->writes,
              (QStringList{"delete microsoft.tokens", "delete microsoft.account"}));
    // Callers that were waiting get Cancelled, while one that comes after the sign-out gets
    // notSignedIn.
    EXPECT_EQ(authError(waitForOutcome(auth->accessToken()).error),
              MicrosoftAuthError::notSignedIn());
}

TEST_F(RefreshTest, ARefreshThatEndsAfterASignInReturnsTheNewSessionsToken) {
    expireToken();
    // The refresh waits; meanwhile a sign-in as Bruno completes; then the refresh is refused.
    server.script({400, R"({"error":"invalid_grant"})", "application/json", /*held=*/true});
    // Queued second: the refresh takes the held refusal, Bruno's code exchange takes this token
    // set.
    server.scriptTokens(QStringLiteral("bruno-access"), QStringLiteral("bruno-refresh"), 7200, {},
                        idTokenFor(bruno));
    auto refreshing = auth->accessToken();
    // The refresh has to arrive first, otherwise the exchange could take the refusal meant for it.
    QCoro::waitFor(server.waitForRequests(2));

    const auto signedIn = waitForOutcome(auth->signIn());
    ASSERT_EQ(signedIn.value, bruno);
    server.releaseHeld();

    // The refusal concerns Ana's old refresh token, so it must not end Bruno's session, and the
    // waiting caller gets the token that is now held.
    EXPECT_EQ(waitForOutcome(std::move(refreshing)).value, QStringLiteral("bruno-access"));
    EXPECT_EQ(auth->account(), bruno);
    // No empty account comes in between: the observer hears one change, straight to Bruno.
    EXPECT_EQ(told, (std::vector<std::optional<MicrosoftAccount>>{bruno}));
}

TEST_F(RefreshTest, AMissingScopeOpensTheSignInForItAndACaseOnlyDifferenceDoesNot) {
    // The scope is held as "Calendars.ReadWrite", and scope names are compared without regard to
    // case.
    EXPECT_EQ(
        waitForOutcome(auth->accessToken(false, {QStringLiteral("calendars.readwrite")})).value,
        QStringLiteral("access-1"));
    // The one window is that of the sign-in in SetUp.
    EXPECT_EQ(web->shown.size(), 1u);

    server.scriptTokens(QStringLiteral("access-2"), {}, 3600,
                        QStringLiteral("Calendars.ReadWrite Calendars.Read.Shared"),
                        idTokenFor(ana));
    const auto outcome =
        waitForOutcome(auth->accessToken(false, {QStringLiteral("Calendars.Read.Shared")}));

    EXPECT_EQ(outcome.value, QStringLiteral("access-2"));
    ASSERT_EQ(web->shown.size(), 2u);
    EXPECT_TRUE(web->shown[1].url.toEncoded().contains("Calendars.Read.Shared"));
    EXPECT_EQ(refreshRequests(), 0) << "the new token needs no refresh";
}

TEST_F(RefreshTest, ADueTokenWithoutRefreshTokenAsksForASignIn) {
    // Emptied so that the new object starts signed out; otherwise it would hold Ana's refresh
    // token and keep it when the answer names none.
    keychain->items.clear();
    auto withoutRefresh = makeAuth();
    // A token with 60 seconds is under the two-minute limit, so it is due at once.
    server.scriptTokens(QStringLiteral("access-x"), {}, 60, {}, idTokenFor(ana));
    ASSERT_FALSE(waitForOutcome(withoutRefresh->signIn()).error);

    const auto outcome = waitForOutcome(withoutRefresh->accessToken());

    EXPECT_EQ(authError(outcome.error), MicrosoftAuthError::notSignedIn());
    // With nothing to refresh with, the caller is asked to sign in, but the session is not ended
    // as it is when the server refuses a refresh token.
    EXPECT_TRUE(withoutRefresh->isSignedIn()) << "still counted as signed in";
}

TEST_F(RefreshTest, ASecondSignOutTellsNoOneAndRemovesTheItemsAgain) {
    auth->signOut();
    keychain->writes.clear();
    auth->signOut();
    EXPECT_EQ(told, (std::vector<std::optional<MicrosoftAccount>>{std::nullopt}));
    // Both deletes are repeated although the keychain has nothing left, and missing items are no
    // storage error.
    EXPECT_EQ(keychain->writes,
              (QStringList{"delete microsoft.tokens", "delete microsoft.account"}));
    EXPECT_FALSE(auth->storageError());
}

TEST_F(RefreshTest, ACancelledObservationIsNotCalled) {
    std::vector<std::optional<MicrosoftAccount>> late;
    const auto cancelled =
        auth->observeAccount([&](const auto& account) { late.push_back(account); });
    cancelled->cancel();
    auth->signOut();
    EXPECT_TRUE(late.empty());
    // The fixture's own observation is still active and hears the sign-out, which shows that there
    // was something to hear.
    EXPECT_EQ(told.size(), 1u);
}

// Takes the generator by value, so it lives in the coroutine's frame across the waits.
QCoro::Task<std::vector<std::optional<MicrosoftAccount>>>
takeTwo(QCoro::AsyncGenerator<std::optional<MicrosoftAccount>> updates,
        orvo::core::MicrosoftAuth* auth) {
    std::vector<std::optional<MicrosoftAccount>> seen;
    auto next = co_await updates.begin();
    seen.push_back(*next);
    // Signs out while nobody is waiting on the generator, so the change has to be kept until the
    // next step asks for it.
    auth->signOut();
    co_await ++next;
    seen.push_back(*next);
    co_return seen;
}

TEST_F(RefreshTest, AccountUpdatesStartWithTheCurrentAccountThenFollowChanges) {
    const auto seen = QCoro::waitFor(takeTwo(auth->accountUpdates(), auth.get()));
    EXPECT_EQ(seen, (std::vector<std::optional<MicrosoftAccount>>{ana, std::nullopt}));
}

} // namespace
