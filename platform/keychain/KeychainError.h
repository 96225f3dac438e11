#pragma once

#include "platform/foundation/Error.h"

#include <QString>

#include <array>
#include <optional>

namespace orvo::platform {

// A keyring call that did not do what was asked. The message is a diagnostic in English that
// never holds a stored value; the screens build their own text from the operation and reason.
class KeychainError : public Error {
public:
    enum class Operation { read, store, remove };
    enum class Reason {
        // The keyring exists but is locked: the items are there, only unreadable for now.
        locked,
        // No keyring answers (no Secret Service on the bus, or no default keyring).
        unavailable,
        // The keyring answered the call with an error.
        refused,
    };

    KeychainError(Operation operation, Reason reason, QString detail = {});

    Operation operation() const { return operation_; }
    Reason reason() const { return reason_; }
    // The keyring's own words, for the log.
    const QString& detail() const { return detail_; }

    static QString rawValue(Operation operation);
    static QString rawValue(Reason reason);

    friend bool operator==(const KeychainError& a, const KeychainError& b) {
        return a.operation_ == b.operation_ && a.reason_ == b.reason_;
    }

private:
    Operation operation_;
    Reason reason_;
    QString detail_;
};

} // namespace orvo::platform
