#pragma once

#include "RoridoDizi/Microsoft/Auth/SecureRandom.h"

#include <QByteArray>
#include <QString>

namespace orvo::core {

// The proof key of an authorisation-code sign-in (challenge method S256).

inline constexpr qsizetype codeVerifierByteCount = 48;

// 48 secret random bytes as URL-safe base64: 64 characters. Throws MicrosoftAuthError
// (server) when the random source gives no bytes: a guessable verifier is no proof.
QString makeCodeVerifier(const SecureRandomSource& random = systemSecureRandomBytes);

// The SHA-256 digest of the verifier's UTF-8 bytes as URL-safe base64: 43 characters.
QString codeChallenge(const QString& verifier);

// Base64 with "-" for "+", "_" for "/" and no "=" padding.
QString base64URL(const QByteArray& bytes);

} // namespace orvo::core
