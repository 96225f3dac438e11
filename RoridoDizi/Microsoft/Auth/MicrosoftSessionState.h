#pragma once

#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"

#include <QStringList>

#include <optional>

namespace orvo::core {

// Signed in with an account and the scopes of its token set, or signed out.
class MicrosoftSessionState {
public:
    static MicrosoftSessionState signedOut() { return {}; }
    static MicrosoftSessionState signedIn(MicrosoftAccount account, QStringList scopes) {
        return MicrosoftSessionState(std::move(account), std::move(scopes));
    }

    bool isSignedIn() const { return account_.has_value(); }
    const std::optional<MicrosoftAccount>& account() const { return account_; }
    // In order; empty when signed out.
    const QStringList& scopes() const { return scopes_; }

    friend bool operator==(const MicrosoftSessionState&, const MicrosoftSessionState&) = default;

private:
    MicrosoftSessionState() = default;
    MicrosoftSessionState(MicrosoftAccount account, QStringList scopes)
        : account_(std::move(account)), scopes_(std::move(scopes)) {}

    std::optional<MicrosoftAccount> account_;
    QStringList scopes_;
};

} // namespace orvo::core
