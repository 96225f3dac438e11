#pragma once

#include "RoridoDizi/Microsoft/Auth/MicrosoftSettings.h"
#include "RoridoDizi/Microsoft/Auth/WebAuthenticating.h"
#include "platform/keychain/SecureStore.h"
#include "platform/websignin/BrowserLauncher.h"

#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace orvo::core {

class MicrosoftAuth;

// The Microsoft sign-in of the process with what it stands on: the keyring that keeps its
// session and the web sign-in that shows Microsoft's pages in the user's browser.
struct MicrosoftSignIn {
    // The keyring service of every item: the application's identifier.
    static inline const QString keyringService = QStringLiteral("com.mavelin.orvo.agenda");
    // The marker of a sign-out the keyring has not finished yet, in the support folder.
    static inline const QString pendingSignOutFileName =
        QStringLiteral("microsoft-sign-out-pending");

    std::shared_ptr<platform::SecureStore> keychain;
    std::shared_ptr<WebAuthenticating> webAuthenticator;
    std::shared_ptr<MicrosoftAuth> auth;
};

// What the application hands over to build it, and the stand-ins tests give.
struct MicrosoftSignInSetup {
    // The user's default browser; the application supplies it (opening it needs Qt Gui).
    std::shared_ptr<platform::BrowserLauncher> browser;
    std::shared_ptr<MicrosoftSettings> settings;
    // The session of the token requests; it must outlive the sign-in.
    QNetworkAccessManager* network = nullptr;

    // The user's keyring over the Secret Service when none.
    std::shared_ptr<platform::SecureStore> keychain;
    // The identity platform's address when none.
    std::optional<QUrl> loginRoot;
    // The system's TLS settings when none.
    std::optional<QSslConfiguration> tlsConfiguration;
    // The application-support folder when none.
    std::optional<QString> supportDirectory;
};

// The one place that builds the keyring, the web sign-in and the sign-in, at start-up, on the
// main thread. The stored session is read at once (see MicrosoftAuth).
MicrosoftSignIn makeMicrosoftSignIn(MicrosoftSignInSetup setup);

} // namespace orvo::core
