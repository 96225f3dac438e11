#pragma once

#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "platform/rx/Observable.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvo::app {

// The Microsoft sign-in as the accounts page uses it. Main thread only.
class AccountSignIn {
public:
    virtual ~AccountSignIn() = default;

    // The signed-in account; none while nobody is signed in.
    virtual std::optional<core::MicrosoftAccount> account() const = 0;
    // The sign-in in the browser; throws MicrosoftAuthError (cancelled when the user closes
    // it or cancelSignIn ends it) or the transport's error.
    virtual QCoro::Task<core::MicrosoftAccount> signIn() = 0;
    // Ends the wait for the browser of the sign-in in flight.
    virtual void cancelSignIn() = 0;
    virtual void signOut() = 0;
    // Why the keyring did not keep the last sign-in, in the user's language; none when it did.
    virtual std::optional<QString> storageErrorDescription() const = 0;
    // The current account at once, then at every change, on the main thread.
    virtual platform::rx::Observable<std::optional<core::MicrosoftAccount>>
    accountChanges() const = 0;
};

} // namespace orvo::app
