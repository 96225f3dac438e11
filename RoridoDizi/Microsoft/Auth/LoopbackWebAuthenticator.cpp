/*
 * Runs a web sign-in with the user's browser and a local listener. startSession creates the
 * listener first, because its redirect address has to be known before the sign-in URL can be
 * built; authenticate then sets the expected state, opens the browser and waits. The platform's
 * cancellation and sign-in errors are turned here into MicrosoftAuthError.
 */
#include "RoridoDizi/Microsoft/Auth/LoopbackWebAuthenticator.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "platform/websignin/WebSignInError.h"

namespace orvo::core {
namespace {

MicrosoftAuthError windowCannotOpen() {
    return MicrosoftAuthError::server(QStringLiteral("Não foi possível abrir a janela de login."));
}

QString pageText() {
    return L10n::text(QStringLiteral("Pronto. Pode fechar esta página e voltar ao Orvo Calendar."),
                      QStringLiteral("Done. You can close this page and return to Orvo Calendar."));
}

QString failurePageText() {
    return L10n::text(
        QStringLiteral("O login não foi concluído. Pode fechar esta página e voltar ao Orvo "
                       "Calendar."),
        QStringLiteral("Sign-in failed. You can close this page and return to Orvo Calendar."));
}

// One sign-in attempt with a listener of its own. The session must outlive the task from
// authenticate, which uses its members across the wait.
class LoopbackSession : public WebAuthenticationSession {
public:
    LoopbackSession(std::shared_ptr<platform::BrowserLauncher> browser,
                    std::chrono::milliseconds timeout,
                    std::unique_ptr<platform::LoopbackRedirectListener> listener)
        : browser_(std::move(browser)), timeout_(timeout), listener_(std::move(listener)) {}

    QString redirectURI() const override { return listener_->redirectUri(); }

    QCoro::Task<QUrl> authenticate(QUrl url, QString expectedState,
                                   platform::CancellationToken cancel) override {
        // The state is set before the browser opens, since a quick redirect could otherwise arrive
        // with nothing to compare it with.
        listener_->expectState(expectedState);
        if (!browser_->openUrl(url))
            throw windowCannotOpen();
        try {
            co_return co_await listener_->waitForRedirect(timeout_, cancel);
        } catch (const platform::Cancelled&) {
            // Kept apart from the server kind, so that callers can tell a stopped sign-in from a
            // failed one.
            throw MicrosoftAuthError::cancelled();
        } catch (const platform::WebSignInError&) {
            throw MicrosoftAuthError::server(L10n::text(
                QStringLiteral("O login não terminou a tempo. Tente de novo."),
                QStringLiteral("The sign-in did not finish in time. Please try again.")));
        }
    }

private:
    std::shared_ptr<platform::BrowserLauncher> browser_;
    std::chrono::milliseconds timeout_;
    std::unique_ptr<platform::LoopbackRedirectListener> listener_;
};

} // namespace

LoopbackWebAuthenticator::LoopbackWebAuthenticator(
    std::shared_ptr<platform::BrowserLauncher> browser, std::chrono::milliseconds timeout,
    platform::LoopbackRedirectLimits limits)
    : browser_(std::move(browser)), timeout_(timeout), limits_(limits) {}

std::unique_ptr<WebAuthenticationSession> LoopbackWebAuthenticator::startSession() {
    try {
        // Both page texts are resolved here, in the language of the moment, and handed over as
        // finished strings.
        return std::make_unique<LoopbackSession>(
            browser_, timeout_,
            std::make_unique<platform::LoopbackRedirectListener>(pageText(), failurePageText(),
                                                                 limits_));
    } catch (const platform::WebSignInError&) {
        // A listener that cannot be created is reported just like a browser that cannot be opened.
        throw windowCannotOpen();
    }
}

} // namespace orvo::core
