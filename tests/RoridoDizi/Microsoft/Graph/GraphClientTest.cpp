/*
 * Exercises GraphClient end to end: building URLs, choosing which links to follow, fetching
 * tokens, repeating failed requests, paging and decoding. The request tests use a fixture with a
 * scripted local server, a fake token provider and a list of recorded waits, so they can check
 * what was sent, which tokens were asked for and how long the client meant to pause. A test that
 * needs other options replaces the fixture's client before its call. Failures arrive as exception
 * pointers, which the tests check by type and then unpack.
 */
#include "RoridoDizi/Microsoft/Graph/GraphClient.h"

#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"
#include "RoridoDizi/Microsoft/Graph/GraphTransportError.h"
#include "platform/async/Cancelled.h"
#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Microsoft/Graph/GraphTestFixture.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>

using namespace std::chrono_literals;
using orvo::core::EmptyResponse;
using orvo::core::GraphCalendar;
using orvo::core::GraphClient;
using orvo::core::GraphClientError;
using orvo::core::GraphTransportError;
using orvo::test::GraphTestFixture;
using orvo::test::holds;
using orvo::test::ScriptedReply;
using orvo::test::waitForOutcome;

namespace {

// An id and a name are enough for GraphCalendar to decode, which the paging tests rely on.
QJsonObject calendarJson(const QString& id) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), QString(QStringLiteral("Calendar ") + id)}};
}

// Ids continue from first, so pageJson(60, 60, ...) ends with "119". That lets a test see from the
// last id which page was read last.
QJsonObject pageJson(int first, int count, const std::optional<QString>& nextLink) {
    QJsonArray items;
    for (int index = first; index < first + count; ++index)
        items.append(calendarJson(QString::number(index)));
    QJsonObject page{{QStringLiteral("value"), items}};
    if (nextLink)
        page.insert(QStringLiteral("@odata.nextLink"), *nextLink);
    return page;
}

// Rethrows the stored exception to get a typed copy that outlives the pointer. error must not be
// null, as std::rethrow_exception requires. An exception of another type leaves this function and
// fails the running test.
template <typename E> E errorOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const E& caught) {
        return caught;
    }
}

} // namespace

TEST(GraphClient, SegmentKeepsAnIdInOnePathSegment) {
    struct Case {
        const char* why;
        QString id;
        QString expected;
    };
    // A slash left as it is would split the id into two segments, and a question mark or hash
    // would end the path early. The last case shows that bytes are escaped, not characters: é is
    // two bytes in UTF-8 and so gives two escapes.
    const Case cases[] = {
        {"slash, plus and equals are encoded", QStringLiteral("AAMk/ab+c=="),
         QStringLiteral("AAMk%2Fab%2Bc%3D%3D")},
        {"letters and digits stay", QStringLiteral("AbC123"), QStringLiteral("AbC123")},
        {"query and fragment marks are encoded", QStringLiteral("a?b#c"),
         QStringLiteral("a%3Fb%23c")},
        {"non-ASCII goes out as UTF-8", QStringLiteral("é"), QStringLiteral("%C3%A9")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphClient::segment(c.id), c.expected) << c.why;
}

TEST(GraphClient, TrustsOnlyTheServiceRootOverHttps) {
    QNetworkAccessManager network;
    // Built without the fixture, so the client keeps its default service root. No request is sent:
    // isTrusted only looks at the URL.
    const auto client = std::make_shared<GraphClient>(
        &network, std::make_shared<orvo::test::FakeGraphTokenProvider>());
    struct Case {
        const char* url;
        bool trusted;
    };
    // Scheme and host match in either case, but the host must match as a whole, so a longer name
    // that merely begins with it fails. A port written out is refused even when it is 443, the
    // default for https.
    const Case cases[] = {
        {"https://graph.microsoft.com/v1.0/me", true},
        {"HTTPS://GRAPH.Microsoft.com/v1.0/me", true},
        {"http://graph.microsoft.com/v1.0/me", false},
        {"https://graph.microsoft.com.evil.example/v1.0/me", false},
        {"https://evil.example/v1.0/me", false},
        {"https://graph.microsoft.com:443/v1.0/me", false},
        {"https://graph.microsoft.com:8443/v1.0/me", false},
        {"ftp://graph.microsoft.com/v1.0/me", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client->isTrusted(QUrl(QString::fromLatin1(c.url))), c.trusted) << c.url;
}

// The one test of a link we follow, which the requests and the delta sync share.
TEST(GraphClient, FollowsOnlyTrustedLinksWhosePathStaysWhereItPoints) {
    QNetworkAccessManager network;
    const auto client = std::make_shared<GraphClient>(
        &network, std::make_shared<orvo::test::FakeGraphTokenProvider>());
    struct Case {
        const char* url;
        bool followed;
    };
    // Beyond the trust rules, a path with a "." or ".." segment is refused, also when the dots are
    // written %2E%2E, because it would resolve to another place than it shows. Dots inside a
    // longer name such as "a...b" are harmless, and in "a%2F..%2Fb" the escaped slashes do not
    // separate segments, so the dots are only part of one name.
    const Case cases[] = {
        {"https://graph.microsoft.com/v1.0/me/calendarView/delta?$deltatoken=x", true},
        {"HTTPS://GRAPH.Microsoft.com/v1.0/me", true},
        {"https://graph.microsoft.com/v1.0/me/events/a...b", true},
        {"https://graph.microsoft.com/v1.0/me/events/a%2F..%2Fb", true},
        {"http://graph.microsoft.com/v1.0/me", false},
        {"https://graph.example.net/v1.0/me", false},
        {"https://graph.microsoft.com:8443/v1.0/me", false},
        {"https://graph.microsoft.com/v1.0/./me", false},
        {"https://graph.microsoft.com/v1.0/me/events/../calendars", false},
        {"https://graph.microsoft.com/v1.0/me/events/%2E%2E/calendars", false},
        {"https://graph.microsoft.com/v1.0/me/..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client->follows(QUrl(QString::fromLatin1(c.url))), c.followed) << c.url;
}

TEST(GraphClient, UrlEncodesThePlusOfAQueryButNotOfThePath) {
    GraphTestFixture fixture;
    // A plus in a query is commonly read as a space, which would spoil the offset "+02:00", so it
    // goes out as %2B. In a path a plus stands for itself and stays.
    const QUrl url = fixture.client->url(
        QStringLiteral("me/a+b"),
        {{QStringLiteral("startDateTime"), QStringLiteral("2024-05-01T00:00:00+02:00")},
         {QStringLiteral("$select"), QStringLiteral("id,name")}});
    const QString encoded = QString::fromLatin1(url.toEncoded());
    EXPECT_TRUE(encoded.endsWith(
        QStringLiteral("/v1.0/me/a+b?startDateTime=2024-05-01T00:00:00%2B02:00&$select=id,name")))
        << encoded.toStdString();
}

TEST(GraphClient, QueryValuesCannotSplitTheQuery) {
    GraphTestFixture fixture;
    const QUrl url = fixture.client->url(QStringLiteral("me"),
                                         {{QStringLiteral("q"), QStringLiteral("a&b=c#d")}});
    // Unescaped, the ampersand would start a second parameter and the hash would cut the query
    // off. Escaped, the whole text remains the value of q.
    EXPECT_EQ(url.query(QUrl::FullyEncoded), QStringLiteral("q=a%26b%3Dc%23d"));
}

TEST(GraphClient, SendsTheTokenAndFixedHeadersAndDecodesTheAnswer) {
    GraphTestFixture fixture;
    // The reply is registered under the encoded path, so the request finds it only if the slash in
    // the id went out as %2F.
    fixture.server.reply("GET", QStringLiteral("me/calendars/a%2Fb"),
                         ScriptedReply::json(calendarJson(QStringLiteral("a/b"))));

    const auto outcome = waitForOutcome(fixture.client->get<GraphCalendar>(
        QStringLiteral("me/calendars/") + GraphClient::segment(QStringLiteral("a/b"))));

    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->id, QStringLiteral("a/b"));
    ASSERT_EQ(fixture.server.requests().size(), 1u);
    const auto& request = fixture.server.requests().front();
    // The fake provider numbers its tokens, so the header shows which fetch a request used:
    // token-1 here, token-2 after a second fetch.
    EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(request.header("Accept"), "application/json");
    // Both preferences travel in one Prefer header, separated by a comma. The raw string keeps the
    // inner quotes readable.
    EXPECT_EQ(request.header("Prefer"),
              R"(outlook.timezone="UTC", outlook.body-content-type="text")");
    // A GET has no body, so it must not claim a content type.
    EXPECT_TRUE(request.header("Content-Type").isEmpty());
}

TEST(GraphClient, PostSendsItsBodyAsJson) {
    GraphTestFixture fixture;
    // The 204 reply has no body, and postNoContent must take that as success without decoding
    // anything.
    fixture.server.reply("POST", QStringLiteral("me/things"), ScriptedReply::empty(204));

    const auto outcome = waitForOutcome(fixture.client->postNoContent(
        QStringLiteral("me/things"), QJsonObject{{QStringLiteral("sendResponse"), true}}));

    ASSERT_FALSE(outcome.error);
    const auto& request = fixture.server.requests().front();
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.json(), (QJsonObject{{QStringLiteral("sendResponse"), true}}));
}

TEST(GraphClient, A401IsRepeatedOnceWithAForcedRefresh) {
    GraphTestFixture fixture;
    // Replies queued for the same method and path are served in order: first the 401, then the
    // object.
    fixture.server.reply("GET", QStringLiteral("me"), ScriptedReply::empty(401));
    fixture.server.reply("GET", QStringLiteral("me"), ScriptedReply::json(QJsonObject{}));

    const auto outcome = waitForOutcome(fixture.client->getJSON(QStringLiteral("me")));

    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(fixture.tokens->calls.size(), 2u);
    EXPECT_FALSE(fixture.tokens->calls[0].forceRefresh);
    // The provider could otherwise hand back the very token that was just refused, so the second
    // fetch must force a refresh.
    EXPECT_TRUE(fixture.tokens->calls[1].forceRefresh);
    ASSERT_EQ(fixture.server.requests().size(), 2u);
    EXPECT_EQ(fixture.server.requests()[1].header("Authorization"), "Bearer token-2");
    // The repeat after a 401 follows at once; only throttling answers bring a wait.
    EXPECT_TRUE(fixture.sleeps.empty());
}

TEST(GraphClient, ASecond401FailsWithGraphsCodeAndMessage) {
    GraphTestFixture fixture;
    // One queued reply answers both requests, since the last reply for a path stays in force. The
    // repeat with the refreshed token therefore meets the same 401, and the client gives up after
    // that second request.
    fixture.server.reply("GET", QStringLiteral("me"),
                         ScriptedReply::graphError(401,
                                                   QStringLiteral("InvalidAuthenticationToken"),
                                                   QStringLiteral("Access token has expired.")));

    const auto outcome = waitForOutcome(fixture.client->getJSON(QStringLiteral("me")));

    ASSERT_TRUE(holds<GraphClientError>(outcome.error));
    const auto error = errorOf<GraphClientError>(outcome.error);
    EXPECT_EQ(error.status(), 401);
    EXPECT_EQ(error.code(), QStringLiteral("InvalidAuthenticationToken"));
    // The full message is made of the status, Graph's code in parentheses and Graph's own text.
    EXPECT_EQ(error.message(), QStringLiteral("Microsoft Graph 401 (InvalidAuthenticationToken): "
                                              "Access token has expired."));
    EXPECT_EQ(fixture.server.requests().size(), 2u);
}

TEST(GraphClient, ThrottlingWaitsAtMostTwiceForRetryAfterOrTheAttemptNumber) {
    struct Case {
        const char* why;
        std::optional<QByteArray> retryAfter;
        double maxRetryDelaySeconds;
        std::vector<std::chrono::milliseconds> waits;
    };
    // Without a usable Retry-After the wait in seconds equals the attempt number: 1, then 2. A
    // usable one is capped by maxRetryDelaySeconds, so 120 becomes 10. A second ceiling of 120 s
    // holds even when the option allows more: 86400 with an option of 1000 still gives 120.
    const Case cases[] = {
        {"no header: 1 s, then 2 s", std::nullopt, 10, {1000ms, 2000ms}},
        {"a long wait is held to maxRetryDelay", QByteArray("120"), 10, {10s, 10s}},
        {"zero repeats at once", QByteArray("0"), 10, {0ms, 0ms}},
        {"fractions are read", QByteArray("1.5"), 10, {1500ms, 1500ms}},
        {"an HTTP date falls back to the attempt",
         QByteArray("Wed, 21 Oct 2015 07:28:00 GMT"),
         10,
         {1000ms, 2000ms}},
        {"a negative number falls back to the attempt", QByteArray("-5"), 10, {1000ms, 2000ms}},
        {"an absurd wait is not believed", QByteArray("86400"), 1000, {120s, 120s}},
    };
    for (const Case& c : cases) {
        GraphTestFixture fixture;
        auto options = fixture.options();
        options.maxRetryDelaySeconds = c.maxRetryDelaySeconds;
        // Options are given at construction, so the client is replaced. Starting from the
        // fixture's options keeps its test server and recorded waits in use.
        fixture.client = std::make_shared<GraphClient>(&fixture.network, fixture.tokens, options);
        ScriptedReply throttled = ScriptedReply::empty(429);
        // An absent header and a header of "0" are different cases: the first falls back to the
        // attempt number, the second repeats without delay.
        if (c.retryAfter)
            throttled.withHeader("Retry-After", *c.retryAfter);
        fixture.server.reply("GET", QStringLiteral("me"), throttled);

        const auto outcome = waitForOutcome(fixture.client->getJSON(QStringLiteral("me")));

        ASSERT_TRUE(holds<GraphClientError>(outcome.error)) << c.why;
        EXPECT_EQ(errorOf<GraphClientError>(outcome.error).status(), 429) << c.why;
        EXPECT_TRUE(errorOf<GraphClientError>(outcome.error).isThrottling()) << c.why;
        EXPECT_EQ(fixture.sleeps, c.waits) << c.why;
        // Three requests make one first try and two repeats. The third 429 is handed to the caller
        // without another wait.
        EXPECT_EQ(fixture.server.requests().size(), 3u) << c.why;
    }
}

// The repeat after a 401 uses up one of the three attempts. The requests meet 401, 503 and 503,
// and the single wait follows the second attempt, so it lasts 2 s rather than 1 s.
TEST(GraphClient, AThrottlingAnswerAfterA401RepeatGetsOneWaitOnly) {
    GraphTestFixture fixture;
    fixture.server.reply("GET", QStringLiteral("me"), ScriptedReply::empty(401));
    fixture.server.reply("GET", QStringLiteral("me"), ScriptedReply::empty(503));

    const auto outcome = waitForOutcome(fixture.client->getJSON(QStringLiteral("me")));

    EXPECT_EQ(errorOf<GraphClientError>(outcome.error).status(), 503);
    EXPECT_EQ(fixture.sleeps, (std::vector<std::chrono::milliseconds>{2000ms}));
    EXPECT_EQ(fixture.server.requests().size(), 3u);
    // Every attempt after the forced refresh asks for a forced refresh again.
    EXPECT_TRUE(fixture.tokens->calls.back().forceRefresh);
}

TEST(GraphClient, AThrottledRequestSucceedsWhenGraphRecovers) {
    GraphTestFixture fixture;
    // A 503 is treated as throttling like a 429, and the success that follows ends the repeats
    // after one wait of 1 s.
    fixture.server.reply("GET", QStringLiteral("me"), ScriptedReply::empty(503));
    fixture.server.reply("GET", QStringLiteral("me"), ScriptedReply::json(QJsonObject{}));

    const auto outcome = waitForOutcome(fixture.client->getJSON(QStringLiteral("me")));

    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(fixture.sleeps, (std::vector<std::chrono::milliseconds>{1000ms}));
}

// After a 504 nobody knows whether the server carried out the POST, so a repeat could create the
// event twice.
TEST(GraphClient, APostIsNotRepeatedAfterAGatewayTimeout) {
    GraphTestFixture fixture;
    fixture.server.reply("POST", QStringLiteral("me/events"), ScriptedReply::empty(504));
    fixture.server.reply("GET", QStringLiteral("me/events"), ScriptedReply::empty(504));

    const auto post = waitForOutcome(
        fixture.client->post<EmptyResponse>(QStringLiteral("me/events"), QJsonObject{}));
    EXPECT_EQ(errorOf<GraphClientError>(post.error).status(), 504);
    // Requests are counted by method here because the POST and the GET share one path.
    EXPECT_EQ(fixture.server.requestsTo("POST", QStringLiteral("me/events")).size(), 1u);
    // Has to come before the GET below, whose repeats add waits to the same list.
    EXPECT_TRUE(fixture.sleeps.empty());

    // The same status on a read is repeated: reading twice does no harm.
    const auto get = waitForOutcome(fixture.client->getJSON(QStringLiteral("me/events")));
    EXPECT_EQ(errorOf<GraphClientError>(get.error).status(), 504);
    EXPECT_EQ(fixture.server.requestsTo("GET", QStringLiteral("me/events")).size(), 3u);
}

// A 429 means the request was turned away rather than carried out, so even a POST can be sent
// again without doing its work twice.
TEST(GraphClient, APostIsRepeatedAfterTooManyRequests) {
    GraphTestFixture fixture;
    fixture.server.reply("POST", QStringLiteral("me/events"), ScriptedReply::empty(429));
    fixture.server.reply("POST", QStringLiteral("me/events"), ScriptedReply::json(QJsonObject{}));

    const auto outcome = waitForOutcome(
        fixture.client->post<EmptyResponse>(QStringLiteral("me/events"), QJsonObject{}));

    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(fixture.server.requestsTo("POST", QStringLiteral("me/events")).size(), 2u);
}

// A resource that is already gone is what the caller wanted, so a 404 ends the delete well. Other
// refusals such as 403 must still reach the caller, as the resource is still there.
TEST(GraphClient, DeleteCountsNotFoundAsSuccess) {
    GraphTestFixture fixture;
    fixture.server.reply("DELETE", QStringLiteral("me/events/gone"), ScriptedReply::empty(404));
    fixture.server.reply("DELETE", QStringLiteral("me/events/locked"), ScriptedReply::empty(403));

    EXPECT_FALSE(
        waitForOutcome(fixture.client->deleteResource(QStringLiteral("me/events/gone"))).error);
    const auto locked =
        waitForOutcome(fixture.client->deleteResource(QStringLiteral("me/events/locked")));
    EXPECT_EQ(errorOf<GraphClientError>(locked.error).status(), 403);
}

// The limit decides whether another page is fetched and does not trim a page. After 60 items the
// limit of 100 is not reached, so page2 is read; at 120 reading stops, all 120 are kept, and the
// unused link to page3 makes the result truncated.
TEST(GraphClient, PagesAreFollowedUntilTheLimitIsReached) {
    GraphTestFixture fixture;
    const QString base = fixture.server.baseURL().toString();
    fixture.server.reply(
        "GET", QStringLiteral("me/calendars"),
        ScriptedReply::json(pageJson(0, 60, base + QStringLiteral("/page2?$skip=60"))));
    fixture.server.reply(
        "GET", QStringLiteral("page2"),
        ScriptedReply::json(pageJson(60, 60, base + QStringLiteral("/page3?$skip=120"))));

    const auto outcome = waitForOutcome(
        fixture.client->getAllPages<GraphCalendar>(QStringLiteral("me/calendars"), {}, 100));

    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->items.size(), 120u);
    EXPECT_TRUE(outcome.value->truncated);
    EXPECT_EQ(outcome.value->items.back().id, QStringLiteral("119"));
    EXPECT_EQ(fixture.server.requests().size(), 2u);
    // The query of a next link goes out exactly as received, with its dollar sign unescaped.
    EXPECT_EQ(fixture.server.requests()[1].rawQuery(), "$skip=60");
}

// With a limit of 0 the limit is met before the first page, so no request is made. The result
// still counts as truncated, because the collection was not read to its end.
TEST(GraphClient, ALimitOfZeroReadsNothing) {
    GraphTestFixture fixture;
    const auto outcome = waitForOutcome(
        fixture.client->getAllPages<GraphCalendar>(QStringLiteral("me/calendars"), {}, 0));
    ASSERT_FALSE(outcome.error);
    EXPECT_TRUE(outcome.value->items.empty());
    EXPECT_TRUE(outcome.value->truncated);
    EXPECT_TRUE(fixture.server.requests().empty());
}

TEST(GraphClient, ANextLinkAwayFromTheServiceRootIsRefusedBeforeAnyToken) {
    // Each link breaks one rule: plain http, another host, another port, and a ".." segment on the
    // right host and port. The %1 stands for the server's port; links without it pass through arg
    // unchanged.
    const char* links[] = {"http://127.0.0.1:%1/v1.0/page2", "https://evil.example/v1.0/page2",
                           "https://127.0.0.1:1/v1.0/page2", "https://127.0.0.1:%1/v1.0/../page2"};
    for (const char* link : links) {
        GraphTestFixture fixture;
        const QString next = QString::fromLatin1(link).arg(fixture.server.baseURL().port());
        fixture.server.reply("GET", QStringLiteral("me/calendars"),
                             ScriptedReply::json(pageJson(0, 2, next)));

        const auto outcome = waitForOutcome(
            fixture.client->getAll<GraphCalendar>(QStringLiteral("me/calendars"), {}, 100));

        // The two items of the first page are not returned: a refused link fails the whole read.
        ASSERT_TRUE(holds<GraphClientError>(outcome.error)) << link;
        EXPECT_EQ(errorOf<GraphClientError>(outcome.error).kind(),
                  GraphClientError::Kind::invalidResponse)
            << link;
        // The only token fetched belongs to the first page. The link is checked before a second
        // one is asked for, so no token can travel to a foreign address.
        EXPECT_EQ(fixture.tokens->calls.size(), 1u) << link;
        EXPECT_EQ(fixture.server.requests().size(), 1u) << link;
    }
}

// Escaping does not help with an id of "..": as a segment it means the parent even when written
// %2E%2E, and the delete would be aimed at "me" instead of an event. The client therefore refuses
// the path before it asks for a token.
TEST(GraphClient, AnIdOfDotsCannotClimbOutOfItsCollection) {
    GraphTestFixture fixture;
    const auto outcome = waitForOutcome(fixture.client->deleteResource(
        QStringLiteral("me/events/") + GraphClient::segment(QStringLiteral(".."))));
    EXPECT_TRUE(holds<GraphClientError>(outcome.error));
    EXPECT_TRUE(fixture.tokens->calls.empty());
    EXPECT_TRUE(fixture.server.requests().empty());
}

TEST(GraphClient, ARedirectIsNotFollowed) {
    GraphTestFixture fixture;
    // Qt 6 follows redirects by default, so the client has to opt out. If it did not, a second
    // request for "/elsewhere" would show up here; instead the 302 itself comes back as the error.
    fixture.server.reply("GET", QStringLiteral("me"),
                         ScriptedReply::empty(302).withHeader(
                             "Location", fixture.server.baseURL().toEncoded() + "/elsewhere"));

    const auto outcome = waitForOutcome(fixture.client->getJSON(QStringLiteral("me")));

    EXPECT_EQ(errorOf<GraphClientError>(outcome.error).status(), 302);
    ASSERT_EQ(fixture.server.requests().size(), 1u);
}

TEST(GraphClient, AnAnswerOverTheSizeCapIsRefused) {
    GraphTestFixture fixture;
    auto options = fixture.options();
    // The body below holds 5000 characters of padding, well over this cap of 1000 bytes, so valid
    // JSON with a good status is still refused.
    options.maxResponseBytes = 1000;
    fixture.client = std::make_shared<GraphClient>(&fixture.network, fixture.tokens, options);
    fixture.server.reply(
        "GET", QStringLiteral("me"),
        ScriptedReply::json(QJsonObject{{QStringLiteral("padding"), QString(5000, u'x')}}));

    const auto outcome = waitForOutcome(fixture.client->getJSON(QStringLiteral("me")));

    ASSERT_TRUE(holds<GraphClientError>(outcome.error));
    EXPECT_EQ(errorOf<GraphClientError>(outcome.error).kind(),
              GraphClientError::Kind::invalidResponse);
}

// EmptyResponse does not mean that the body is ignored. A missing body decodes, but text that is
// not JSON fails with a JsonError even though the status is 200.
TEST(GraphClient, AnEmptyAnswerDecodesOnlyAsEmpty) {
    GraphTestFixture fixture;
    fixture.server.reply("POST", QStringLiteral("empty"), ScriptedReply::empty(204));
    ScriptedReply text = ScriptedReply::empty(200);
    text.body = "not json";
    fixture.server.reply("POST", QStringLiteral("text"), text);

    EXPECT_FALSE(
        waitForOutcome(fixture.client->post<EmptyResponse>(QStringLiteral("empty"), QJsonObject{}))
            .error);
    EXPECT_TRUE(holds<orvo::platform::JsonError>(
        waitForOutcome(fixture.client->post<EmptyResponse>(QStringLiteral("text"), QJsonObject{}))
            .error));
}

// An error body may come from something other than Graph, such as an HTML page. It must not hide
// the status or turn into a decoding error.
TEST(GraphClient, AnErrorBodyThatIsNotGraphsLeavesCodeAndMessageAbsent) {
    GraphTestFixture fixture;
    ScriptedReply failure = ScriptedReply::empty(500);
    failure.body = "<html>oops</html>";
    fixture.server.reply("GET", QStringLiteral("me"), failure);

    const auto outcome = waitForOutcome(fixture.client->getJSON(QStringLiteral("me")));

    const auto error = errorOf<GraphClientError>(outcome.error);
    EXPECT_EQ(error.status(), 500);
    EXPECT_FALSE(error.code());
    EXPECT_FALSE(error.graphMessage());
    // With no code the parentheses disappear, and with no Graph text nothing follows the colon and
    // space.
    EXPECT_EQ(error.message(), QStringLiteral("Microsoft Graph 500: "));
}

TEST(GraphClient, GetJsonRefusesAnAnswerThatIsNoObject) {
    GraphTestFixture fixture;
    // An array is valid JSON, so parsing succeeds and the failure is reported as invalidResponse
    // rather than as a JsonError.
    fixture.server.reply("GET", QStringLiteral("me"), ScriptedReply::json(QJsonArray{1, 2}));
    const auto outcome = waitForOutcome(fixture.client->getJSON(QStringLiteral("me")));
    ASSERT_TRUE(holds<GraphClientError>(outcome.error));
    EXPECT_EQ(errorOf<GraphClientError>(outcome.error).kind(),
              GraphClientError::Kind::invalidResponse);
}

TEST(GraphClient, ATokenFetchedAcrossASignOutSendsNothing) {
    GraphTestFixture fixture;
    // Raises the generation while the token is still being fetched, as a sign-out at that moment
    // would. The client must notice the change and drop the token, since it belongs to the earlier
    // session.
    fixture.tokens->duringFetch = [&] { ++fixture.tokens->generation; };
    fixture.server.reply("GET", QStringLiteral("me"), ScriptedReply::json(QJsonObject{}));

    const auto outcome = waitForOutcome(fixture.client->getJSON(QStringLiteral("me")));

    // The outcome is Cancelled, not a GraphClientError, so callers can tell an abandoned request
    // from one that Graph refused.
    EXPECT_TRUE(holds<orvo::platform::Cancelled>(outcome.error));
    EXPECT_TRUE(fixture.server.requests().empty());
}

TEST(GraphClient, ATokenProviderFailurePassesOnUnchanged) {
    GraphTestFixture fixture;
    // The provider's error must arrive with its own text, not wrapped in a Graph error, so that
    // the caller can still see why there is no token.
    fixture.tokens->failure = std::make_exception_ptr(orvo::Error(QStringLiteral("not signed in")));

    const auto outcome = waitForOutcome(fixture.client->getJSON(QStringLiteral("me")));

    ASSERT_TRUE(holds<orvo::Error>(outcome.error));
    EXPECT_EQ(errorOf<orvo::Error>(outcome.error).message(), QStringLiteral("not signed in"));
    EXPECT_TRUE(fixture.server.requests().empty());
}

TEST(GraphClient, ServerWithoutTheTrustedCertificateIsAnError) {
    GraphTestFixture fixture;
    auto options = fixture.options();
    options.sslConfiguration
        .reset(); // the system's roots, which do not know the test's certificate
    fixture.client = std::make_shared<GraphClient>(&fixture.network, fixture.tokens, options);
    fixture.server.reply("GET", QStringLiteral("me"), ScriptedReply::json(QJsonObject{}));

    const auto outcome = waitForOutcome(fixture.client->getJSON(QStringLiteral("me")));

    // The TLS handshake fails before any HTTP is exchanged, so there is no status to report and
    // the error is a transport error. The server has recorded no request, which shows that the
    // token never left the client.
    EXPECT_TRUE(holds<GraphTransportError>(outcome.error));
    EXPECT_TRUE(fixture.server.requests().empty());
}
