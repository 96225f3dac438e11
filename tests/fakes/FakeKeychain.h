#pragma once

#include "platform/keychain/SecureStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace orvo::test {

// An in-memory keyring whose reads and writes can be made to fail, and which records every
// write in order ("set microsoft.tokens", "delete microsoft.account").
class FakeKeychain : public platform::SecureStore {
public:
    std::optional<QByteArray> data(const QString& key) override {
        if (readFailure)
            throw platform::KeychainError(platform::KeychainError::Operation::read, *readFailure);
        const auto found = items.find(key);
        return found == items.end() ? std::nullopt : std::optional(found->second);
    }

    void set(const std::optional<QByteArray>& bytes, const QString& key) override {
        writes.append((bytes ? QStringLiteral("set ") : QStringLiteral("delete ")) + key);
        const auto failure = writeFailures.find(key);
        if (failure != writeFailures.end()) {
            throw platform::KeychainError(bytes ? platform::KeychainError::Operation::store
                                                : platform::KeychainError::Operation::remove,
                                          failure->second);
        }
        if (bytes)
            items[key] = *bytes;
        else
            items.erase(key);
    }

    std::map<QString, QByteArray> items;
    QStringList writes;
    // Every read fails with this reason while it is set.
    std::optional<platform::KeychainError::Reason> readFailure;
    // Writes of these keys fail with the reason given.
    std::map<QString, platform::KeychainError::Reason> writeFailures;
};

} // namespace orvo::test
