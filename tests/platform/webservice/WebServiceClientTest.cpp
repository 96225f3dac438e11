/*
 * Checks WebServiceClient from the address it accepts to the error it reports. Some tests talk to
 * a fake TLS server and look at the recorded request, others use a closed local port, a refused
 * address or no network at all. Failures arrive as exceptions in the settled outcome, where
 * errorOf turns them back into a WebServiceError whose kind and message can be read.
 */
#include "platform/webservice/WebServiceClient.h"

#include "tests/fakes/FakeGraphServer.h"
#include "tests/platform/webservice/FakeServerOptions.h"
#include "tests/support/AsyncTestSupport.h"

#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

using orvo::platform::WebServiceClient;
using orvo::platform::WebServiceError;
using orvo::platform::WebServiceOptions;
using orvo::test::FakeGraphServer;
using orvo::test::ScriptedReply;
using orvo::test::waitForOutcome;

namespace {

// Holds the characters that would break a query if sent raw: & parts items, # starts the fragment,
// and + may be read as a space. The street name in it is what the error tests search messages for.
const QString kPrivateText = QStringLiteral("Rua das Flores 12 & Co=1+2 é/?#");

struct WebServiceClientOnFakeServer : ::testing::Test {
    WebServiceClient client(qint64 maxBytes = 1024 * 1024) {
        return WebServiceClient(&network, orvo::test::fakeServerOptions(server, maxBytes));
    }

    FakeGraphServer server;
    QNetworkAccessManager network;
};

// The pointer must not be null, since rethrowing a null one is undefined, so tests assert the
// error first. An exception of another type passes through and fails the test.
WebServiceError errorOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const WebServiceError& failure) {
        return failure;
    }
}

TEST_F(WebServiceClientOnFakeServer, EachQueryValueArrivesWholeAndTheRequestNamesTheApplication) {
    server.reply("GET", QStringLiteral("search"), ScriptedReply{200, "[]", {}});
    auto outcome = waitForOutcome(
        client().get(QStringLiteral("search"), {{QStringLiteral("q"), kPrivateText},
                                                {QStringLiteral("limit"), QStringLiteral("1")}}));

    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(*outcome.value, "[]");
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests().front();
    EXPECT_EQ(request.query(QStringLiteral("q")), kPrivateText);
    EXPECT_EQ(request.query(QStringLiteral("limit")), QStringLiteral("1"));
    // Two items need one separator. A second & would mean the one inside the private text went out
    // unescaped.
    EXPECT_EQ(request.rawQuery().count('&'), 1);
    EXPECT_EQ(request.header("User-Agent"), "OrvoCalendar/1.0 (test)");
    EXPECT_TRUE(request.header("Cookie").isEmpty());
}

TEST_F(WebServiceClientOnFakeServer, AnErrorStatusFailsWithoutQuotingTheQuery) {
    server.reply("GET", QStringLiteral("search"), ScriptedReply::empty(503));
    auto outcome = waitForOutcome(
        client().get(QStringLiteral("search"), {{QStringLiteral("q"), kPrivateText}}));

    ASSERT_TRUE(outcome.error);
    const WebServiceError error = errorOf(outcome.error);
    EXPECT_EQ(error.kind(), WebServiceError::Kind::httpStatus);
    EXPECT_EQ(error.status(), 503);
    EXPECT_FALSE(error.message().contains(QStringLiteral("Flores")));
}

TEST_F(WebServiceClientOnFakeServer, AnAnswerOverTheCapFails) {
    // 4096 bytes against a cap of 1024. The status is 200, so only the size can make the request
    // fail.
    server.reply("GET", QStringLiteral("search"), ScriptedReply{200, QByteArray(4096, 'x'), {}});
    auto outcome = waitForOutcome(client(1024).get(QStringLiteral("search"), {}));

    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(errorOf(outcome.error).kind(), WebServiceError::Kind::tooLarge);
}

TEST(WebServiceClient, NoAnswerFailsAsTransportWithoutQuotingTheAddress) {
    // Listening on port 0 makes the system pick a free port, and closing the socket leaves nobody
    // to answer there.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    QNetworkAccessManager network;
    WebServiceClient client(
        &network, WebServiceOptions{QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), "test"});

    auto outcome =
        waitForOutcome(client.get(QStringLiteral("search"), {{QStringLiteral("q"), kPrivateText}}));

    ASSERT_TRUE(outcome.error);
    const WebServiceError error = errorOf(outcome.error);
    EXPECT_EQ(error.kind(), WebServiceError::Kind::transport);
    EXPECT_FALSE(error.message().contains(QStringLiteral("Flores")));
    EXPECT_FALSE(error.message().contains(QStringLiteral("127.0.0.1")));
}

TEST(WebServiceClient, PlainHttpGoesOnlyToTheLoopback) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://nominatim.example.org", true},
        {"http://127.0.0.1:8080", true},
        {"http://[::1]:8080", true},
        {"http://nominatim.example.org", false},
        {"http://10.0.0.1", false},
        {"ftp://example.org", false},
        {"https://", false},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(WebServiceClient::isAllowed(QUrl(QString::fromLatin1(row.address))), row.allowed)
            << row.address;
    }
}

TEST(WebServiceClient, ARefusedAddressSendsNothing) {
    QNetworkAccessManager network;
    WebServiceClient client(&network,
                            WebServiceOptions{QUrl(QStringLiteral("http://example.org")), "test"});
    auto outcome = waitForOutcome(client.get(QStringLiteral("search"), {}));
    ASSERT_TRUE(outcome.error);
    // The refusal comes through the task like other failures, but with its own kind, which tells
    // it from a connection that was tried and failed.
    EXPECT_EQ(errorOf(outcome.error).kind(), WebServiceError::Kind::refusedAddress);
}

TEST(WebServiceClient, ThePathGoesUnderTheServiceRoot) {
    WebServiceClient client(
        nullptr, WebServiceOptions{QUrl(QStringLiteral("https://api.example.org/v1")), "test"});
    EXPECT_EQ(
        client.url(QStringLiteral("forecast"), {{QStringLiteral("a b"), QStringLiteral("c&d")}}),
        QUrl(QStringLiteral("https://api.example.org/v1/forecast?a%20b=c%26d")));
}

} // namespace
