#pragma once

#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::core {

// The token set the identity platform granted. Never logged, shown or written anywhere but
// the keyring.
struct MicrosoftTokens {
    QString accessToken;
    std::optional<QString> refreshToken;
    platform::Date expiresAt;
    // In the order the sign-in keeps; duplicates may occur.
    QStringList scopes;

    // The keychain form: {"accessToken", "refreshToken", "expiresAt", "scopes"}, "expiresAt"
    // in seconds since 2001-01-01 00:00:00 UTC with its fraction; an absent refresh token is
    // left out, an empty scope list is written as [].
    QJsonObject toJsonObject() const;
    // Throws platform::JsonError when a required member is missing or of the wrong type.
    static MicrosoftTokens fromJsonObject(const QJsonObject& object);

    friend bool operator==(const MicrosoftTokens&, const MicrosoftTokens&) = default;
};

} // namespace orvo::core
