/*
 * Builds the sign-in objects in order of dependency: keyring and browser sign-in first, then the
 * services that refer to them, then the MicrosoftAuth that takes those services. Optional values
 * absent from the setup get their defaults along the way.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftSignInFactory.h"

#include "RoridoDizi/Microsoft/Auth/LoopbackWebAuthenticator.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuth.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaStore.h"
#include "platform/keychain/LibsecretKeychain.h"

#include <QDir>

namespace orvo::core {

MicrosoftSignIn makeMicrosoftSignIn(MicrosoftSignInSetup setup) {
    Q_ASSERT(setup.browser && setup.settings && setup.network);
    MicrosoftSignIn signIn;
    signIn.keychain =
        setup.keychain
            ? std::move(setup.keychain)
            : std::make_shared<platform::LibsecretKeychain>(MicrosoftSignIn::keyringService);
    signIn.webAuthenticator = std::make_shared<LoopbackWebAuthenticator>(std::move(setup.browser));

    MicrosoftAuth::Services services;
    // Shared, not handed over: the returned struct and the services hold the same store.
    services.store = signIn.keychain;
    services.network = setup.network;
    services.tlsConfiguration = std::move(setup.tlsConfiguration);
    services.webAuthenticator = signIn.webAuthenticator;
    services.config = std::make_shared<MicrosoftConfig>(
        std::move(setup.settings),
        setup.loginRoot.value_or(MicrosoftConfig::identityPlatformRoot()));
    const QString support = setup.supportDirectory.value_or(GraphDeltaStore::defaultDirectory());
    services.pendingSignOutFile = QDir(support).filePath(MicrosoftSignIn::pendingSignOutFileName);
    // The services must be complete here, because the constructor reads the stored session at
    // once. No QObject parent is passed, so ownership stays with the shared pointer.
    signIn.auth = std::make_shared<MicrosoftAuth>(std::move(services));
    return signIn;
}

} // namespace orvo::core
