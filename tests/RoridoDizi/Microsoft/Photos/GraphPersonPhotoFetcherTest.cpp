/*
 * Checks how a person's photo is fetched from Graph, from the building of the request path to the
 * meaning of each answer. Each request test scripts replies on a fake server, runs the fetcher
 * through the fixture's client and waits for an outcome that holds either a value or an error. An
 * absent or unusable photo is a successful outcome without bytes, while refusals and other
 * failures arrive as errors of two different types.
 */
#include "RoridoDizi/Microsoft/Photos/GraphPersonPhotoFetcher.h"

#include "RoridoDizi/Microsoft/Graph/GraphClientError.h"
#include "RoridoDizi/Microsoft/Photos/PersonPhotoError.h"
#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Microsoft/Graph/GraphTestFixture.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::GraphClientError;
using orvo::core::GraphPersonPhotoFetcher;
using orvo::core::PersonPhotoError;
using orvo::test::GraphTestFixture;
using orvo::test::holds;
using orvo::test::ScriptedReply;
using orvo::test::waitForOutcome;

namespace {

// The three leading bytes ff d8 ff are the JPEG signature that the photo check looks for; the 40
// filler bytes only give the body some length.
const QByteArray kJpeg = QByteArray::fromHex("ffd8ffe000104a464946").append(QByteArray(40, 'x'));
const QString kPath = QStringLiteral("users/ana@x.com/photos/48x48/$value");

// The Content-Type says image/jpeg for any body, the HTML one included, so a rejection in these
// tests has to come from the bytes and not from the header.
ScriptedReply bytesReply(const QByteArray& bytes, int status = 200) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = bytes;
    return reply.withHeader("Content-Type", "image/jpeg");
}

} // namespace

// The address must stay a single path segment: "/" becomes %2F, so "../me@x?y#z" cannot climb out
// of users/ or start a query or fragment. The "@" itself is left as it is. The three texts that
// give no path are those without an "@".
TEST(GraphPersonPhotoFetcher, AddressIsOneSegmentAndOnlyAddressesArePhotoPaths) {
    struct Case {
        const char* email;
        std::optional<QString> path;
    } cases[] = {
        {"ana@x.com", kPath},
        {"a.b+tag@x.com", QStringLiteral("users/a.b%2Btag@x.com/photos/48x48/$value")},
        {"a/b=c@x.com", QStringLiteral("users/a%2Fb%3Dc@x.com/photos/48x48/$value")},
        {"../me@x?y#z", QStringLiteral("users/..%2Fme@x%3Fy%23z/photos/48x48/$value")},
        {"zoë@x.com", QStringLiteral("users/zo%C3%AB@x.com/photos/48x48/$value")},
        {"..", std::nullopt},
        {"../../me", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphPersonPhotoFetcher::photoPath(QString::fromUtf8(c.email)), c.path)
            << c.email;
}

TEST(GraphPersonPhotoFetcher, GraphAnswersTable) {
    struct Case {
        const char* name;
        std::vector<ScriptedReply> replies;
        // nullopt means the person has no usable photo, which is an answer and not an error.
        std::optional<QByteArray> photo;
    } cases[] = {
        {"a photo", {bytesReply(kJpeg)}, kJpeg},
        {"an empty answer", {bytesReply({})}, std::nullopt},
        {"no photo",
         {ScriptedReply::graphError(404, QStringLiteral("ImageNotFound"), {})},
         std::nullopt},
        {"an answer that is no image", {bytesReply("<html>nope</html>")}, std::nullopt},
        {"a photo after a token refresh", {ScriptedReply::empty(401), bytesReply(kJpeg)}, kJpeg},
    };
    for (const Case& c : cases) {
        GraphTestFixture fixture;
        // Replies for one path are handed out in the order they were added, so the refresh case
        // meets the 401 first and the photo on the second attempt.
        for (const ScriptedReply& reply : c.replies)
            fixture.server.reply("GET", kPath, reply);
        GraphPersonPhotoFetcher fetcher(fixture.client);
        const auto outcome = waitForOutcome(fetcher.photo(QStringLiteral("ana@x.com")));
        // The outcome must be free of errors before its value is dereferenced. That value is
        // itself optional, hence the single star in the next check.
        ASSERT_FALSE(outcome.error) << c.name;
        EXPECT_EQ(*outcome.value, c.photo) << c.name;
        // The last request is the one looked at, so after a token refresh the headers are checked
        // on the repeated request.
        const auto requests = fixture.server.requestsTo("GET", kPath);
        ASSERT_FALSE(requests.empty()) << c.name;
        EXPECT_EQ(requests.back().header("Accept"), "image/*") << c.name;
        EXPECT_TRUE(requests.back().rawQuery().isEmpty()) << c.name;
    }
}

TEST(GraphPersonPhotoFetcher, RefusalsBecomeNotAllowedAndOtherFailuresPassOn) {
    struct Case {
        int status;
        // 401 and 403 turn into PersonPhotoError; 500 and 400 keep their GraphClientError with the
        // status intact.
        bool notAllowed;
    } cases[] = {{401, true}, {403, true}, {500, false}, {400, false}};
    for (const Case& c : cases) {
        GraphTestFixture fixture;
        fixture.server.reply("GET", kPath, ScriptedReply::empty(c.status));
        GraphPersonPhotoFetcher fetcher(fixture.client);
        const auto outcome = waitForOutcome(fetcher.photo(QStringLiteral("ana@x.com")));
        if (c.notAllowed) {
            EXPECT_TRUE(holds<PersonPhotoError>(outcome.error)) << c.status;
            continue;
        }
        ASSERT_TRUE(holds<GraphClientError>(outcome.error)) << c.status;
        // An exception_ptr gives no direct access to its object, so it is rethrown here to compare
        // the whole error.
        try {
            std::rethrow_exception(outcome.error);
        } catch (const GraphClientError& error) {
            EXPECT_EQ(error, GraphClientError::http(c.status, std::nullopt, std::nullopt));
        }
    }
}

TEST(GraphPersonPhotoFetcher, TextThatIsNoAddressSendsNothing) {
    GraphTestFixture fixture;
    GraphPersonPhotoFetcher fetcher(fixture.client);
    const auto outcome = waitForOutcome(fetcher.photo(QStringLiteral("..")));
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(*outcome.value, std::nullopt);
    EXPECT_TRUE(fixture.server.requests().empty());
    // The address is checked before a token is asked for, so a bad one costs neither a sign-in
    // call nor a request.
    EXPECT_TRUE(fixture.tokens->calls.empty());
}
