/*
 * Plays the browser against LoopbackRedirectListener over real local sockets. The listener is told
 * the state to expect, a wait is usually started, and raw requests are then sent to its port. The
 * tests check which requests end the wait, what page the browser gets, and that a redirect, a
 * cancel or a time-out closes the listener. Client and listener share one thread, so both move
 * only while the event loop runs inside the wait helpers.
 */
#include "platform/websignin/LoopbackRedirectListener.h"

#include "platform/async/RunAfterCurrentWork.h"
#include "platform/websignin/WebSignInError.h"
#include "tests/platform/websignin/RawHttp.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QTcpSocket>

#include <algorithm>
#include <memory>
#include <vector>

using orvo::platform::CancellationSource;
using orvo::platform::Cancelled;
using orvo::platform::LoopbackRedirectListener;
using orvo::platform::WebSignInError;
using namespace orvo::test;
using namespace std::chrono_literals;

namespace {

class LoopbackRedirectListenerTest : public ::testing::Test {
protected:
    // The state is set before any request is sent, as a redirect counts only when it carries this
    // exact value.
    LoopbackRedirectListenerTest() { listener.expectState(QStringLiteral("S-1")); }

    QByteArray send(const QByteArray& request) {
        return QCoro::waitFor(sendRawHttp(listener.port(), request));
    }
    static QByteArray get(const QByteArray& target) {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }

    // Both texts hold markup so that the page tests can see them escaped.
    LoopbackRedirectListener listener{QStringLiteral("Done <b>&</b>"),
                                      QStringLiteral("Failed <i>")};
};

TEST_F(LoopbackRedirectListenerTest, ListensOnTheLoopbackAddressAtAnAuthPath) {
    EXPECT_TRUE(listener.isListening());
    EXPECT_GT(listener.port(), 0);
    EXPECT_EQ(listener.redirectUri(), QStringLiteral("http://127.0.0.1:") +
                                          QString::number(listener.port()) +
                                          QStringLiteral("/auth"));
}

TEST_F(LoopbackRedirectListenerTest, StrayRequestsAreRefusedAndTheWaitGoesOn) {
    struct Case {
        const char* name;
        QByteArray request;
        int status;
    };
    // State is compared with case, and the first state item decides even if a later one matches.
    // The path must be exactly /auth, and another method on it gets 405, not 404. Status 0 is what
    // statusOf makes of an empty answer, so it stands for a connection closed without a reply.
    const Case cases[] = {
        {"wrong state", get("/auth?code=c&state=S-2"), 400},
        {"state in another case", get("/auth?code=c&state=s-1"), 400},
        {"no state", get("/auth?code=c"), 400},
        {"a second state item does not count", get("/auth?state=bad&state=S-1&code=c"), 400},
        {"wrong path", get("/favicon.ico"), 404},
        {"auth below another path", get("/x/auth?state=S-1"), 404},
        {"another method", "POST /auth?state=S-1 HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405},
        {"not HTTP", "hello\r\n\r\n", 400},
        {"absolute target", get("http://evil.example/auth?state=S-1"), 400},
        {"an oversized request is dropped unanswered",
         "GET /auth?state=S-1&code=" + QByteArray(9000, 'a') + " HTTP/1.1\r\n\r\n", 0},
    };
    // The task starts running at the call, so the wait is already on while the stray requests come
    // in and none of them may end it.
    auto waiting = listener.waitForRedirect(1min);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QByteArray answer = send(test.request);
        EXPECT_EQ(statusOf(answer), test.status) << answer.left(40).toStdString();
        EXPECT_TRUE(listener.isListening());
    }

    // Follows the strays on the same listener, which proves that they used nothing up. The extra
    // session_state item must come back too, as the redirect is handed over with its whole query.
    const QByteArray answer = send(get("/auth?code=SECRET-CODE&state=S-1&session_state=zz"));
    const auto outcome = waitForOutcome(std::move(waiting));
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->toString(),
              listener.redirectUri() +
                  QStringLiteral("?code=SECRET-CODE&state=S-1&session_state=zz"));
    EXPECT_FALSE(listener.isListening()) << "one redirect, then the listener closes";
}

TEST_F(LoopbackRedirectListenerTest, ThePageEchoesNothingAndLoadsNothing) {
    auto waiting = listener.waitForRedirect(1min);
    const QByteArray answer = send(get("/auth?code=SECRET-CODE&state=S-1"));
    EXPECT_EQ(statusOf(answer), 200);
    EXPECT_TRUE(answer.contains("Content-Security-Policy: default-src 'none'"));
    EXPECT_TRUE(answer.contains("Cache-Control: no-store"));
    EXPECT_TRUE(answer.contains("Done &lt;b&gt;&amp;&lt;/b&gt;"));
    EXPECT_FALSE(answer.contains("SECRET-CODE"));
    // The answer searched here includes the headers, so neither the code nor the state may appear
    // in those either.
    EXPECT_FALSE(answer.contains("S-1"));
    EXPECT_FALSE(answer.contains("src="));
    EXPECT_FALSE(answer.contains("<script"));
    EXPECT_FALSE(waitForOutcome(std::move(waiting)).error);
}

// A sign-in that ends with an error leaves the browser a page saying so, which repeats none of
// the error's text.
TEST_F(LoopbackRedirectListenerTest, ARedirectEndingWithAnErrorGetsThePageSayingSo) {
    auto waiting = listener.waitForRedirect(1min);
    const QByteArray answer =
        send(get("/auth?error=access_denied&error_description=%3Cscript%3Ex&state=S-1"));
    EXPECT_EQ(statusOf(answer), 200);
    EXPECT_TRUE(answer.contains("<p>Failed &lt;i&gt;</p>")) << answer.toStdString();
    EXPECT_FALSE(answer.contains("Done"));
    EXPECT_FALSE(answer.contains("access_denied"));
    // Sent as %3Cscript%3E. Searching for the bare word catches the text raw, escaped or still
    // encoded. It also covers the headers, so a policy that named script-src would fail here.
    EXPECT_FALSE(answer.contains("script"));
    const auto outcome = waitForOutcome(std::move(waiting));
    // To the listener a redirect with an error is still a redirect: the wait yields its address
    // and does not throw.
    ASSERT_TRUE(outcome.value);
    EXPECT_TRUE(outcome.value->hasQuery()) << "the sign-in still reads the error itself";
}

TEST_F(LoopbackRedirectListenerTest, ARedirectBeforeTheWaitIsKept) {
    send(get("/auth?code=c&state=S-1"));
    // The request was answered before anyone waited, so the listener has to keep the address.
    // Otherwise this wait would run its full minute and end in an error.
    const auto outcome = waitForOutcome(listener.waitForRedirect(1min));
    EXPECT_TRUE(outcome.value);
}

TEST_F(LoopbackRedirectListenerTest, CancellingEndsTheWaitAndClosesTheListener) {
    CancellationSource source;
    auto waiting = listener.waitForRedirect(1min, source.token());
    // The cancel is put off until the event loop runs, so it arrives while the wait is suspended
    // and not before it.
    orvo::platform::runAfterCurrentWork([&source] { source.cancel(); });
    EXPECT_TRUE(holds<Cancelled>(waitForOutcome(std::move(waiting)).error));
    EXPECT_FALSE(listener.isListening());
}

TEST_F(LoopbackRedirectListenerTest, ATimeOutEndsTheWaitAndClosesTheListener) {
    const auto outcome = waitForOutcome(listener.waitForRedirect(1ms));
    // A time-out is a WebSignInError, whereas a cancel gives Cancelled, so a caller can tell them
    // apart.
    ASSERT_TRUE(holds<WebSignInError>(outcome.error));
    EXPECT_FALSE(listener.isListening());
}

// Local connections that connect and then say nothing.
class IdleConnections {
public:
    void open(quint16 port, int count) {
        // Only the sockets added by this call must reach the connected state. Older ones may have
        // been dropped by the listener meanwhile, and waiting for them again would never end well:
        // after 16 and then 1, only index 16 is checked.
        const std::size_t first = sockets_.size();
        for (int i = 0; i < count; ++i) {
            sockets_.push_back(std::make_unique<QTcpSocket>());
            sockets_.back()->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        }
        EXPECT_TRUE(processEventsUntil([this, first] {
            return std::all_of(sockets_.begin() + static_cast<std::ptrdiff_t>(first),
                               sockets_.end(), [](const auto& socket) {
                                   return socket->state() == QAbstractSocket::ConnectedState;
                               });
        }));
    }
    int size() const { return static_cast<int>(sockets_.size()); }
    int connected() const {
        return static_cast<int>(std::count_if(sockets_.begin(), sockets_.end(), [](const auto& s) {
            return s->state() == QAbstractSocket::ConnectedState;
        }));
    }
    QTcpSocket& at(int index) { return *sockets_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<std::unique_ptr<QTcpSocket>> sockets_;
};

TEST_F(LoopbackRedirectListenerTest, IdleConnectionsNeverKeepTheRedirectOut) {
    auto waiting = listener.waitForRedirect(1min);
    IdleConnections idle;
    // Sixteen idle connections fill the listener, and the seventeenth pushes out the first.
    idle.open(listener.port(), 16);
    idle.open(listener.port(), 1);
    ASSERT_TRUE(processEventsUntil([&] {
        return idle.at(0).state() == QAbstractSocket::UnconnectedState;
    })) << "the oldest idle connection gives way to a newer one";
    EXPECT_EQ(idle.connected(), 16);

    // This request needs a connection of its own while sixteen idle ones are still held, so
    // another of them has to give way.
    EXPECT_EQ(statusOf(send(get("/auth?code=c&state=S-1"))), 200);
    EXPECT_TRUE(waitForOutcome(std::move(waiting)).value);
}

TEST(LoopbackRedirectListener, AConnectionThatSendsNoWholeRequestInTimeIsDropped) {
    orvo::platform::LoopbackRedirectLimits limits;
    limits.requestTimeout = 20ms;
    LoopbackRedirectListener listener(QString(), QString(), limits);
    listener.expectState(QStringLiteral("S-1"));
    IdleConnections idle;
    idle.open(listener.port(), 1);
    // The blank line that ends a request is missing, so the listener keeps waiting for the rest
    // until the 20 ms are over.
    idle.at(0).write("GET /auth?state=S-1");
    ASSERT_TRUE(processEventsUntil([&] { return idle.connected() == 0; }));
    EXPECT_TRUE(listener.isListening());

    const QByteArray answer =
        QCoro::waitFor(sendRawHttp(listener.port(), "GET /auth?code=c&state=S-1 HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(statusOf(answer), 200) << "a request that comes whole at once is in time";
}

TEST(LoopbackRedirectListener, EachListenerGetsItsOwnPort) {
    // Both are alive at once, so a fixed port would leave the second one without its own.
    const LoopbackRedirectListener first{QString(), QString()};
    const LoopbackRedirectListener second{QString(), QString()};
    EXPECT_NE(first.port(), second.port());
}

// A sign-in that ends with an error lets its listener go as soon as the redirect has been read;
// the page must reach the browser all the same, or it shows an empty reply.
TEST(LoopbackRedirectListener, ThePageReachesTheBrowserWhenTheListenerGoesAtOnce) {
    auto listener = std::make_unique<LoopbackRedirectListener>(QStringLiteral("Done"),
                                                               QStringLiteral("Failed"));
    listener->expectState(QStringLiteral("S-1"));
    // Read ahead, because the listener may be gone by the time the port would be needed again.
    const quint16 port = listener->port();
    const auto endAtOnce =
        [](std::unique_ptr<LoopbackRedirectListener>* held) -> QCoro::Task<void> {
        co_await (*held)->waitForRedirect(1min);
        // Runs as soon as the wait resumes, when the page may not yet have left the socket.
        held->reset();
    };
    auto ending = endAtOnce(&listener);
    const QByteArray page = QCoro::waitFor(
        sendRawHttp(port, "GET /auth?error=access_denied&state=S-1 HTTP/1.1\r\n\r\n"));
    EXPECT_TRUE(waitForOutcome(std::move(ending)).finished);
    EXPECT_FALSE(listener);
    EXPECT_EQ(statusOf(page), 200);
    // The closing tags show that the page came whole and was not cut off with the listener.
    EXPECT_TRUE(page.endsWith("<p>Failed</p></body></html>")) << page.toStdString();
}

} // namespace
