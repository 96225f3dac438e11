/*
 * Makes the verifier and challenge pair of a sign-in: random bytes become URL-safe text, and the
 * hash of that text, not of the raw bytes, becomes the challenge.
 */
#include "RoridoDizi/Microsoft/Auth/Pkce.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"

#include <QCryptographicHash>

namespace orvo::core {

QString makeCodeVerifier(const SecureRandomSource& random) {
    const auto bytes = random ? random(codeVerifierByteCount) : std::nullopt;
    // An empty source function counts as a failure, and so does a wrong byte count. The length
    // matters: 48 bytes are 16 groups of three, each giving four characters.
    if (!bytes || bytes->size() != codeVerifierByteCount) {
        throw MicrosoftAuthError::server(L10n::text(
            QStringLiteral("O sistema não tem uma fonte segura de números aleatórios; o login "
                           "não pode continuar."),
            QStringLiteral("The system has no secure source of random numbers; sign-in cannot "
                           "continue.")));
    }
    return base64URL(*bytes);
}

QString codeChallenge(const QString& verifier) {
    return base64URL(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

QString base64URL(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace orvo::core
