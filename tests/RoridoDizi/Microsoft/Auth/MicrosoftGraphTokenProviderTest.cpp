/*
 * Runs Graph requests through MicrosoftGraphTokenProvider and a real MicrosoftAuth, with fake
 * token and Graph servers at the far ends. A request first obtains a token from the sign-in, which
 * may refresh it or ask for consent, and only then reaches Graph. The tests change the session at
 * chosen moments of that path: during a refresh, while Graph holds a request, or before the
 * request starts. They then check both the outcome and which bearer tokens Graph received, since a
 * request of an ended session must finish as Cancelled.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftGraphTokenProvider.h"

#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"
#include "RoridoDizi/Microsoft/Graph/GraphClient.h"
#include "tests/RoridoDizi/Microsoft/Auth/MicrosoftAuthFixture.h"
#include "tests/fakes/FakeGraphServer.h"

#include <QJsonArray>

using orvo::core::GraphCalendar;
using orvo::core::GraphClient;
using orvo::core::MicrosoftGraphTokenProvider;
using orvo::platform::Cancelled;
using namespace orvo::test;

namespace {

// The Graph client over the real sign-in: Ana is signed in with "access-1" for an hour.
class GraphTokenProviderTest : public MicrosoftAuthFixture {
protected:
    void SetUp() override {
        auth = makeAuth();
        signIn(*auth, ana);
        // The fixture's clock is read right after the sign-in, so expireToken can count the
        // token's lifetime from this moment.
        signedInAt = now;
        orvo::core::GraphClientOptions options;
        options.baseURL = graph.baseURL();
        options.sslConfiguration = graph.clientConfiguration();
        // Waiting between attempts returns at once, so a test that makes the client retry takes no
        // real time.
        options.sleep = [](std::chrono::milliseconds) -> QCoro::Task<void> { co_return; };
        // The provider gets a plain pointer, and the fixture stays the owner of the sign-in. That
        // lets a test destroy it while the client lives on.
        client = std::make_shared<GraphClient>(
            &network, std::make_shared<MicrosoftGraphTokenProvider>(auth.get()), options);
        graph.reply(
            "GET", QStringLiteral("me/calendars/cal-1"),
            ScriptedReply::json(QJsonObject{{QStringLiteral("id"), QStringLiteral("cal-1")},
                                            {QStringLiteral("name"), QStringLiteral("Work")}}));
    }

    QCoro::Task<GraphCalendar> readCalendar() {
        return client->get<GraphCalendar>(QStringLiteral("me/calendars/cal-1"));
    }
    // The sign-in's token lasts 3600 seconds, so this puts the clock exactly on its expiry and the
    // next request has to refresh first.
    void expireToken() { now = signedInAt.addingSeconds(3600); }
    // Lists the headers in the order in which Graph recorded the requests, refused ones included,
    // so a retry shows up as a second entry.
    QByteArrayList bearers() const {
        QByteArrayList sent;
        for (const RecordedRequest& request : graph.requests())
            sent.append(request.header("Authorization"));
        return sent;
    }

    // Members are destroyed in reverse order: the client reference goes before the sign-in its
    // provider points to, and the Graph server goes last.
    FakeGraphServer graph;
    std::unique_ptr<orvo::core::MicrosoftAuth> auth;
    std::shared_ptr<GraphClient> client;
    orvo::platform::Date signedInAt;
};

// The two replies for cal-2 are used in order: the 401 answers "access-1", then the calendar
// answers the repeat with "access-2". The clock has not moved, so it is the refusal that causes
// the refresh.
TEST_F(GraphTokenProviderTest, RequestsCarryTheSessionsTokenAndARefusedOneIsRenewedOnce) {
    graph.reply("GET", QStringLiteral("me/calendars/cal-2"),
                ScriptedReply::graphError(401, QStringLiteral("InvalidAuthenticationToken"),
                                          QStringLiteral("expired")));
    graph.reply("GET", QStringLiteral("me/calendars/cal-2"),
                ScriptedReply::json(QJsonObject{{QStringLiteral("id"), QStringLiteral("cal-2")},
                                                {QStringLiteral("name"), QStringLiteral("Home")}}));
    server.scriptTokens(QStringLiteral("access-2"), QStringLiteral("refresh-2"));

    const auto outcome =
        waitForOutcome(client->get<GraphCalendar>(QStringLiteral("me/calendars/cal-2")));
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->name, QStringLiteral("Home"));
    EXPECT_EQ(bearers(), (QByteArrayList{"Bearer access-1", "Bearer access-2"}));
    EXPECT_EQ(server.requests().last().field(QStringLiteral("grant_type")),
              QStringLiteral("refresh_token"));
}

TEST_F(GraphTokenProviderTest, ARefreshThatEndsAfterASignOutSendsNothingToGraph) {
    expireToken();
    server.scriptTokens(QStringLiteral("access-2"), QStringLiteral("refresh-2"), 3600, {}, {},
                        /*held=*/true);
    auto reading = readCalendar();
    // The token server's first request was the sign-in in SetUp, and the second is the refresh.
    // Waiting for it ensures that the sign-out falls while the refresh is still unanswered.
    QCoro::waitFor(server.waitForRequests(2));

    auth->signOut();
    // Releasing the answer only after the sign-out delivers a valid new token to a session that
    // has ended. It must not be used, so Graph sees no request.
    server.releaseHeld();

    EXPECT_TRUE(holds<Cancelled>(waitForOutcome(std::move(reading)).error));
    EXPECT_TRUE(graph.requests().empty());
}

TEST_F(GraphTokenProviderTest, ARefreshThatEndsAfterASignInAsSomeoneElseSendsNothingToGraph) {
    // Scripted answers are taken in order: the refresh gets the held one, and Bruno's sign-in gets
    // the next. Swapping the two scripts would give Ana's refresh Bruno's tokens.
    expireToken();
    server.scriptTokens(QStringLiteral("access-2"), QStringLiteral("refresh-2"), 3600, {}, {},
                        /*held=*/true);
    server.scriptTokens(QStringLiteral("bruno-access"), QStringLiteral("bruno-refresh"), 7200, {},
                        idTokenFor(bruno));
    auto reading = readCalendar();
    QCoro::waitFor(server.waitForRequests(2));

    // Bruno's sign-in completes while Ana's refresh is still held. When that answer arrives
    // somebody is signed in again, so checking merely for a session would let Ana's request
    // continue under Bruno's account.
    ASSERT_EQ(waitForOutcome(auth->signIn()).value, bruno);
    server.releaseHeld();

    EXPECT_TRUE(holds<Cancelled>(waitForOutcome(std::move(reading)).error));
    EXPECT_TRUE(graph.requests().empty());
}

const QString onlineMeetings = QStringLiteral("OnlineMeetings.ReadWrite");

// What the identity platform grants after Ana consents to online meetings.
void scriptConsent(FakeTokenServer& server) {
    // The id token names Ana again, which makes this a consent within the same account rather than
    // a change of account.
    server.scriptTokens(QStringLiteral("access-2"), QStringLiteral("refresh-2"), 3600,
                        QStringLiteral("OnlineMeetings.ReadWrite Calendars.ReadWrite User.Read"),
                        idTokenFor(ana));
}

// The extra scope passed to post is not among those granted, so the client goes through a second
// web sign-in before it sends anything. The new token must then carry the original request.
TEST_F(GraphTokenProviderTest, ARequestNeedingANewScopeIsSentWithTheTokenOfTheConsent) {
    graph.reply("POST", QStringLiteral("me/onlineMeetings"),
                ScriptedReply::json(QJsonObject{
                    {QStringLiteral("joinWebUrl"), QStringLiteral("https://teams.example/j/1")}}));
    scriptConsent(server);

    const auto outcome = waitForOutcome(client->post<orvo::core::EmptyResponse>(
        QStringLiteral("me/onlineMeetings"),
        QJsonObject{{QStringLiteral("subject"), QStringLiteral("Sync")}}, {onlineMeetings}));

    ASSERT_FALSE(outcome.error) << "the request was dropped after the consent";
    // The first page shown belongs to the sign-in in SetUp, so the consent is at index 1.
    ASSERT_EQ(web->shown.size(), 2u);
    EXPECT_TRUE(web->shown[1].url.toEncoded().contains("OnlineMeetings.ReadWrite"));
    // A single entry proves that the request was not tried with "access-1" before the consent.
    EXPECT_EQ(bearers(), QByteArrayList{"Bearer access-2"});
    ASSERT_EQ(server.requests().size(), 2) << "no refresh after the consent";
    EXPECT_EQ(server.requests().last().field(QStringLiteral("grant_type")),
              QStringLiteral("authorization_code"));
}

TEST_F(GraphTokenProviderTest, AConsentLetsTheRequestsInFlightFinish) {
    graph.holdWhere([](const RecordedRequest& request) { return request.method == "GET"; });
    auto reading = readCalendar();
    // Consent may start only once Graph holds the request; otherwise the reading could pick up the
    // new token and the test would no longer cover a request already in flight.
    ASSERT_TRUE(processEventsUntil([this] { return graph.heldCount() == 1; }));
    scriptConsent(server);

    // This replaces the tokens under a running request. Unlike a sign-out, it keeps the account,
    // so the held answer must still be delivered to its caller.
    ASSERT_EQ(waitForOutcome(auth->signIn({onlineMeetings})).value, ana);
    graph.release();

    const auto outcome = waitForOutcome(std::move(reading));
    ASSERT_FALSE(outcome.error) << "the consent cancelled a request of the same account";
    EXPECT_EQ(outcome.value->name, QStringLiteral("Work"));
}

TEST_F(GraphTokenProviderTest, AnAnswerThatArrivesAfterASignOutIsDropped) {
    // Signing out from inside the server's handler places it after the request was sent and before
    // its answer is read. Graph therefore counts one request although the caller gets Cancelled.
    graph.respondWith([this](const RecordedRequest&) {
        auth->signOut();
        return std::optional<ScriptedReply>();
    });
    EXPECT_TRUE(holds<Cancelled>(waitForOutcome(readCalendar()).error));
    EXPECT_EQ(graph.requests().size(), 1u);
}

// The provider outlives the sign-in it was given by plain pointer. It has to notice that the
// object is gone and end the request as Cancelled, before anything is sent.
TEST_F(GraphTokenProviderTest, OnceTheSignInIsGoneEveryRequestIsCancelled) {
    auth.reset();
    EXPECT_TRUE(holds<Cancelled>(waitForOutcome(readCalendar()).error));
    EXPECT_TRUE(graph.requests().empty());
}

} // namespace
