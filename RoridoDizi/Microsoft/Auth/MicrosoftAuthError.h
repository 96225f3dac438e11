#pragma once

#include "platform/foundation/Error.h"

#include <QString>

namespace orvo::core {

// Every failure of the Microsoft sign-in and of its token handling.
class MicrosoftAuthError : public Error {
public:
    enum class Kind { consentRequired, server, notConfigured, notSignedIn, cancelled };

    // An administrator must approve the application; `details` is shown after the fixed text.
    static MicrosoftAuthError consentRequired(const QString& details) {
        return {Kind::consentRequired, details};
    }
    // Any other answer of the identity platform, or a sign-in that could not go on; the
    // message is shown as it stands.
    static MicrosoftAuthError server(const QString& message) { return {Kind::server, message}; }
    static MicrosoftAuthError notConfigured() { return {Kind::notConfigured, {}}; }
    static MicrosoftAuthError notSignedIn() { return {Kind::notSignedIn, {}}; }
    static MicrosoftAuthError cancelled() { return {Kind::cancelled, {}}; }

    Kind kind() const { return kind_; }
    // The details of consentRequired, the message of server; empty otherwise.
    const QString& payload() const { return payload_; }
    bool isConsentProblem() const { return kind_ == Kind::consentRequired; }

    // The text for the user, in the language chosen at this call.
    QString errorDescription() const;

    friend bool operator==(const MicrosoftAuthError& a, const MicrosoftAuthError& b) {
        return a.kind_ == b.kind_ && a.payload_ == b.payload_;
    }

private:
    MicrosoftAuthError(Kind kind, const QString& payload);

    Kind kind_;
    QString payload_;
};

} // namespace orvo::core
