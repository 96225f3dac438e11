#include "Tivani/Services/NetworkServiceProvider.h"

#include "tests/fakes/FakeGraphServer.h"
#include "tests/support/AsyncTestSupport.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using orvo::app::NetworkServiceError;
using orvo::app::NetworkServiceProvider;
using orvo::test::FakeGraphServer;
using orvo::test::ScriptedReply;

namespace {

QUrl at(const FakeGraphServer& server, const QString& path) {
    QUrl url = server.baseURL();
    url.setPath(url.path() + path);
    return url;
}

TEST(NetworkServiceProvider, FetchesOverHttpsWithinTheCap) {
    FakeGraphServer server;
    server.reply("GET", QStringLiteral("small"), ScriptedReply{200, QByteArray(40, 'a'), {}});
    server.reply("GET", QStringLiteral("large"), ScriptedReply{200, QByteArray(4000, 'b'), {}});
    QNetworkAccessManager session;
    NetworkServiceProvider provider(&session, 1000, server.clientConfiguration());

    const auto small =
        orvo::test::waitForOutcome(provider.data(at(server, QStringLiteral("/small"))));
    if (small.error) {
        try {
            std::rethrow_exception(small.error);
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
    }
    EXPECT_EQ(small.value, QByteArray(40, 'a'));

    const auto large =
        orvo::test::waitForOutcome(provider.data(at(server, QStringLiteral("/large"))));
    EXPECT_TRUE(orvo::test::holds<NetworkServiceError>(large.error));
}

TEST(NetworkServiceProvider, RefusesEveryOtherScheme) {
    QNetworkAccessManager session;
    NetworkServiceProvider provider(&session);
    for (const char* address : {"http://127.0.0.1:9/x", "file:///etc/passwd", "ftp://example.com/a",
                                "https://", "not a url"}) {
        const auto outcome =
            orvo::test::waitForOutcome(provider.data(QUrl(QString::fromUtf8(address))));
        EXPECT_TRUE(orvo::test::holds<NetworkServiceError>(outcome.error)) << address;
    }
}

} // namespace
