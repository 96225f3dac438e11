/*
 * Checks how awaiting a network reply ends when it is answered, cancelled in flight or cancelled
 * beforehand. Real HTTP requests go to a server in the same thread, so client, server and
 * coroutines all advance while waitForOutcome() runs. A cancelled wait must both throw Cancelled
 * and leave the reply itself aborted.
 */
#include "platform/async/ReplyFinished.h"

#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroSignal>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

using orvo::platform::CancellationSource;
using orvo::platform::Cancelled;
using orvo::platform::replyFinished;
using orvo::test::holds;
using orvo::test::waitForOutcome;

namespace {

// A local HTTP peer on 127.0.0.1: it accepts connections and either never answers or answers
// every request with "ok".
class LocalPeer {
public:
    explicit LocalPeer(bool answers) {
        // Port 0 lets the system choose a free one, so parallel tests do not collide; get() asks
        // for it.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        if (answers)
            QObject::connect(&server_, &QTcpServer::newConnection, [this] { answerNext(); });
        // A proxy configured on the machine must not come between the test and its peer.
        network_.setProxy(QNetworkProxy::NoProxy);
    }

    std::unique_ptr<QNetworkReply> get() {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(server_.serverPort());
        url.setPath(QStringLiteral("/"));
        // The network manager is the reply's parent, so the reply must be destroyed before this
        // peer. Tests declare it after the peer for that reason.
        return std::unique_ptr<QNetworkReply>(network_.get(QNetworkRequest(url)));
    }

    QTcpServer& server() { return server_; }

private:
    void answerNext() {
        QTcpSocket* socket = server_.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            // The length of 2 matches the body "ok", so the reply is complete without relying on
            // the close.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    QNetworkAccessManager network_;
};

// Cancels once the peer has the connection, so the reply is surely in flight.
QCoro::Task<void> cancelWhenConnected(QTcpServer* server, CancellationSource* source) {
    co_await qCoro(server, &QTcpServer::newConnection);
    source->cancel();
}

TEST(ReplyFinished, CancellingAbortsAReplyInFlightAndThrowsCancelled) {
    LocalPeer peer(/*answers=*/false);
    CancellationSource source;
    const auto reply = peer.get();
    auto waiting = replyFinished(reply.get(), source.token());
    // Both coroutines are set up before events are processed, so the connection cannot arrive
    // unnoticed.
    auto canceller = cancelWhenConnected(&peer.server(), &source);

    const auto outcome = waitForOutcome(std::move(waiting));
    // The peer never answers, so only the cancellation can end this wait.
    EXPECT_TRUE(holds<Cancelled>(outcome.error));
    EXPECT_TRUE(reply->isFinished());
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
}

TEST(ReplyFinished, AnAnsweredReplyEndsNormally) {
    LocalPeer peer(/*answers=*/true);
    CancellationSource source;
    const auto reply = peer.get();

    const auto outcome = waitForOutcome(replyFinished(reply.get(), source.token()));
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    // Waiting leaves the body unread for the caller.
    EXPECT_EQ(reply->readAll(), QByteArray("ok"));
}

TEST(ReplyFinished, AnAlreadyCancelledTokenAbortsTheReplyAtOnce) {
    LocalPeer peer(/*answers=*/false);
    CancellationSource source;
    // Cancelled before the request is made, so replyFinished() meets a token that will send no
    // further notice.
    source.cancel();
    const auto reply = peer.get();

    const auto outcome = waitForOutcome(replyFinished(reply.get(), source.token()));
    EXPECT_TRUE(holds<Cancelled>(outcome.error));
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
}

} // namespace
