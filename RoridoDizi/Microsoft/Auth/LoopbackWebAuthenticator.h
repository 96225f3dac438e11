#pragma once

#include "RoridoDizi/Microsoft/Auth/WebAuthenticating.h"
#include "platform/websignin/BrowserLauncher.h"
#include "platform/websignin/LoopbackRedirectListener.h"

#include <chrono>
#include <memory>

namespace orvo::core {

// The web sign-in over the user's own browser: each session listens once on 127.0.0.1 for the
// redirect "http://127.0.0.1:<port>/auth", sends the browser to the sign-in page, and waits
// until the redirect with the right state arrives, the user cancels, or `timeout` passes, so
// that a browser tab closed without an answer never holds up the next sign-in.
class LoopbackWebAuthenticator : public WebAuthenticating {
public:
    static constexpr std::chrono::minutes defaultTimeout{10};

    explicit LoopbackWebAuthenticator(std::shared_ptr<platform::BrowserLauncher> browser,
                                      std::chrono::milliseconds timeout = defaultTimeout,
                                      platform::LoopbackRedirectLimits limits = {});

    std::unique_ptr<WebAuthenticationSession> startSession() override;

private:
    std::shared_ptr<platform::BrowserLauncher> browser_;
    std::chrono::milliseconds timeout_;
    platform::LoopbackRedirectLimits limits_;
};

} // namespace orvo::core
