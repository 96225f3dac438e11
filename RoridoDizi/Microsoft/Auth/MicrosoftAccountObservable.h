#pragma once

#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "platform/keychain/KeychainError.h"
#include "platform/rx/Observable.h"

#include <optional>

namespace orvo::core {

class MicrosoftAuth;

// What the accounts page shows of the sign-in: who is signed in (none: signed out), and why
// the keyring did not keep the last change, while it has not.
struct MicrosoftAccountStatus {
    std::optional<MicrosoftAccount> account;
    std::optional<platform::KeychainError> storageError;

    friend bool operator==(const MicrosoftAccountStatus&, const MicrosoftAccountStatus&) = default;
};

// The signed-in account as a stream: each subscription gets the current status at once, then
// a new one at every change of account and at every write to the keyring, on the main thread
// where it is subscribed. A sign-out that the keyring could not finish goes on showing its
// storage error until the keyring lets it finish. The sign-in is held weakly: once it is gone,
// a new subscription completes at once without a value. Repeated equal values are the
// subscriber's to drop.
platform::rx::Observable<MicrosoftAccountStatus> accountObservable(MicrosoftAuth* auth);

} // namespace orvo::core
