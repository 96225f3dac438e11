#pragma once

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftTokens.h"
#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvo::core {

// The token endpoint's answer to a successful code exchange or refresh.
struct TokenResponse {
    QString accessToken;
    std::optional<QString> refreshToken;
    qint64 expiresIn = 0;
    std::optional<QString> scope;
    std::optional<QString> idToken;

    // Answers larger than this are refused before they are read.
    static constexpr qsizetype maxBodySize = 1024 * 1024;

    // Throws platform::JsonError when a required member is missing or mistyped.
    static TokenResponse fromJson(const QByteArray& body);

    // The token set this answer grants. The scopes come back as bare names (a resource
    // prefix is dropped) followed by "offline_access", "openid" and "profile"; an answer
    // without scopes keeps the previous set's, or the base scopes. An answer without a refresh
    // token keeps the previous one. The access token expires `expiresIn` seconds after `now`.
    MicrosoftTokens tokens(const std::optional<MicrosoftTokens>& previous,
                           platform::Date now) const;

    friend bool operator==(const TokenResponse&, const TokenResponse&) = default;
};

// The OAuth error body of a refused request: "error" and "error_description".
struct TokenErrorResponse {
    QString error;
    std::optional<QString> errorDescription;

    // None when the body is not such an object.
    static std::optional<TokenErrorResponse> fromJson(const QByteArray& body);
};

// The error the user sees for an OAuth error: a consent problem when the code or the
// description carries a consent marker, a cancellation for "access_denied", else the code,
// ": " and the description's first line.
MicrosoftAuthError mapTokenError(const QString& code, const QString& description);

// The text up to its first line break, without spaces and tabs at either end.
QString firstLine(const QString& text);

} // namespace orvo::core
