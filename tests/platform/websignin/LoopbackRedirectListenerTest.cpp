#include "platform/websignin/LoopbackRedirectListener.h"

#include "platform/async/RunAfterCurrentWork.h"
#include "platform/websignin/WebSignInError.h"
#include "tests/platform/websignin/RawHttp.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using orvo::platform::CancellationSource;
using orvo::platform::Cancelled;
using orvo::platform::LoopbackRedirectListener;
using orvo::platform::WebSignInError;
using namespace orvo::test;
using namespace std::chrono_literals;

namespace {

class LoopbackRedirectListenerTest : public ::testing::Test {
protected:
    LoopbackRedirectListenerTest() { listener.expectState(QStringLiteral("S-1")); }

    QByteArray send(const QByteArray& request) {
        return QCoro::waitFor(sendRawHttp(listener.port(), request));
    }
    static QByteArray get(const QByteArray& target) {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }

    LoopbackRedirectListener listener{QStringLiteral("Done <b>&</b>")};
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
    auto waiting = listener.waitForRedirect(1min);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QByteArray answer = send(test.request);
        EXPECT_EQ(statusOf(answer), test.status) << answer.left(40).toStdString();
        EXPECT_TRUE(listener.isListening());
    }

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
    EXPECT_FALSE(answer.contains("S-1"));
    EXPECT_FALSE(answer.contains("src="));
    EXPECT_FALSE(answer.contains("<script"));
    EXPECT_FALSE(waitForOutcome(std::move(waiting)).error);
}

TEST_F(LoopbackRedirectListenerTest, ARedirectBeforeTheWaitIsKept) {
    send(get("/auth?code=c&state=S-1"));
    const auto outcome = waitForOutcome(listener.waitForRedirect(1min));
    EXPECT_TRUE(outcome.value);
}

TEST_F(LoopbackRedirectListenerTest, CancellingEndsTheWaitAndClosesTheListener) {
    CancellationSource source;
    auto waiting = listener.waitForRedirect(1min, source.token());
    orvo::platform::runAfterCurrentWork([&source] { source.cancel(); });
    EXPECT_TRUE(holds<Cancelled>(waitForOutcome(std::move(waiting)).error));
    EXPECT_FALSE(listener.isListening());
}

TEST_F(LoopbackRedirectListenerTest, ATimeOutEndsTheWaitAndClosesTheListener) {
    const auto outcome = waitForOutcome(listener.waitForRedirect(1ms));
    ASSERT_TRUE(holds<WebSignInError>(outcome.error));
    EXPECT_FALSE(listener.isListening());
}

TEST(LoopbackRedirectListener, EachListenerGetsItsOwnPort) {
    const LoopbackRedirectListener first{QString()};
    const LoopbackRedirectListener second{QString()};
    EXPECT_NE(first.port(), second.port());
}

} // namespace
