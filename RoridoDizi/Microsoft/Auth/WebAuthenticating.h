#pragma once

#include "platform/async/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>

namespace orvo::core {

// One web sign-in in progress: the place the browser is sent back to, and the wait for it.
class WebAuthenticationSession {
public:
    virtual ~WebAuthenticationSession() = default;

    // The redirect URI the authorisation request names, and the token request repeats.
    virtual QString redirectURI() const = 0;

    // Shows `url` and resumes with the full redirect URL (query included) whose "state" is
    // `expectedState`. Throws MicrosoftAuthError: cancelled when the user or `cancel` ends the
    // wait, server when the page cannot be shown or no redirect came in time.
    virtual QCoro::Task<QUrl> authenticate(QUrl url, QString expectedState,
                                           platform::CancellationToken cancel) = 0;
};

// Shows the identity platform's sign-in pages. The application's implementation uses the
// system browser and a loopback redirect; tests script the redirect.
class WebAuthenticating {
public:
    virtual ~WebAuthenticating() = default;

    // Prepares one sign-in. Throws MicrosoftAuthError (server) when it cannot.
    virtual std::unique_ptr<WebAuthenticationSession> startSession() = 0;
};

} // namespace orvo::core
