#pragma once

#include "platform/keychain/SecureStore.h"

#include <QString>

namespace orvo::platform {

// The user's keyring through the Secret Service (libsecret). Every item is identified by two
// attributes, "service" (the application's identifier) and "account" (the key), under the
// application's own schema, and is written to the default keyring.
//
// The calls are synchronous: each is a few short round trips on the session bus, and the
// sign-in relies on its writes happening in the order its steps run. None of them ever asks
// the keyring to unlock, because an unlock prompt would hold the calling (main) thread until
// a person answered it: a locked keyring is reported as `locked` instead, and the items stay
// as they were.
class LibsecretKeychain : public SecureStore {
public:
    explicit LibsecretKeychain(QString service);

    std::optional<QByteArray> data(const QString& key) override;
    void set(const std::optional<QByteArray>& bytes, const QString& key) override;

    const QString& service() const { return service_; }

private:
    void store(const QByteArray& bytes, const QString& key);
    void remove(const QString& key);

    QString service_;
};

} // namespace orvo::platform
