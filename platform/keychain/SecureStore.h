#pragma once

#include "platform/keychain/KeychainError.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvo::platform {

// Small secrets under text keys in the user's keyring. There is no plain-text fallback: a
// store that cannot reach a keyring fails, it never writes a file instead.
//
// Calls are synchronous and may be made on the main thread: they never wait for a person
// (no unlock prompt), only for the keyring's answer.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // The bytes stored under `key`, or none when there is no such item. Throws KeychainError
    // (reason locked or unavailable) when the keyring cannot tell: an item may exist that
    // cannot be read now, which is not the same as no item.
    virtual std::optional<QByteArray> data(const QString& key) = 0;

    // Stores `bytes` under `key`, replacing what was there; no bytes deletes the item, and
    // deleting a missing item succeeds. Throws KeychainError; a failed store leaves the
    // previous item in place.
    virtual void set(const std::optional<QByteArray>& bytes, const QString& key) = 0;
};

} // namespace orvo::platform
