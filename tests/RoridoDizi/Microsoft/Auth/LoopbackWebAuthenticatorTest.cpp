/*
 * Runs a sign-in through a local address that the browser is sent back to. The fake browser opens
 * the page and, when scripted, follows the redirect; the session then yields the full address or
 * an error. The helper authenticate() does one whole sign-in and blocks until it ends, so each
 * test sets up the browser first and looks at the outcome afterwards.
 */
#include "RoridoDizi/Microsoft/Auth/LoopbackWebAuthenticator.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "platform/async/RunAfterCurrentWork.h"
#include "tests/RoridoDizi/Microsoft/Auth/MicrosoftAuthFixture.h"
#include "tests/fakes/FakeBrowser.h"
#include "tests/platform/websignin/RawHttp.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

using orvo::core::LoopbackWebAuthenticator;
using orvo::core::MicrosoftAuthError;
using orvo::platform::CancellationSource;
using namespace orvo::test;
using namespace std::chrono_literals;

namespace {

QUrl signInPage(const QString& redirectURI, const QString& state) {
    QUrl url(
        QStringLiteral("https://login.microsoftonline.com/organizations/oauth2/v2.0/authorize"));
    // The redirect address is percent-encoded because it is a value inside another address's
    // query.
    url.setQuery(QStringLiteral("redirect_uri=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(redirectURI)) +
                     QStringLiteral("&state=") + state,
                 QUrl::StrictMode);
    return url;
}

class LoopbackWebAuthenticatorTest : public ::testing::Test {
protected:
    Settled<QUrl> authenticate(std::chrono::milliseconds timeout = 1min,
                               orvo::platform::CancellationToken cancel = {}) {
        LoopbackWebAuthenticator authenticator(browser, timeout);
        const auto session = authenticator.startSession();
        // Kept in the fixture because the session is gone when the helper returns, and a test
        // needs the address to compare.
        redirectURI = session->redirectURI();
        // The state in the page and the expected state must be equal for the redirect to match.
        // Waiting here also keeps the local authenticator and session alive until the outcome is
        // known.
        return waitForOutcome(session->authenticate(signInPage(redirectURI, QStringLiteral("ST")),
                                                    QStringLiteral("ST"), cancel));
    }

    std::shared_ptr<FakeBrowser> browser = std::make_shared<FakeBrowser>();
    QString redirectURI;
};

TEST_F(LoopbackWebAuthenticatorTest, TheBrowsersRedirectEndsTheSignInWithItsFullAddress) {
    // %state stands for the state found in the opened page, so it comes back as ST.
    browser->comeBackWith = QStringLiteral("code=C0DE&state=%state");
    const auto outcome = authenticate();
    ASSERT_FALSE(outcome.error);
    EXPECT_TRUE(redirectURI.startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_EQ(outcome.value->toString(), redirectURI + QStringLiteral("?code=C0DE&state=ST"));
    EXPECT_EQ(browser->opened.size(), 1);
    ASSERT_EQ(browser->pages.size(), 1u);
    // The browser must also get a proper page in reply, not just a closed connection. The task is
    // moved out because it cannot be copied.
    EXPECT_EQ(statusOf(QCoro::waitFor(std::move(browser->pages[0]))), 200);
}

TEST_F(LoopbackWebAuthenticatorTest, ABrowserThatCannotOpenFailsWithTheFixedText) {
    browser->opens = false;
    EXPECT_EQ(authError(authenticate().error), MicrosoftAuthError::server(QStringLiteral(
                                                   "Não foi possível abrir a janela de login.")));
}

TEST_F(LoopbackWebAuthenticatorTest, CancelAndTimeOutEndTheWait) {
    CancellationSource source;
    // Queued before the sign-in starts, as the call below blocks; it runs while that call waits.
    orvo::platform::runAfterCurrentWork([&source] { source.cancel(); });
    EXPECT_EQ(authError(authenticate(1min, source.token()).error), MicrosoftAuthError::cancelled());

    const auto timedOut = authError(authenticate(1ms).error);
    ASSERT_TRUE(timedOut);
    // Only the kind is compared, so the wording of the timeout message is left open.
    EXPECT_EQ(timedOut->kind(), MicrosoftAuthError::Kind::server);
}

} // namespace
