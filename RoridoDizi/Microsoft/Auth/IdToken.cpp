/*
 * Reads the account out of an identity token by decoding its second part as JSON and picking a few
 * string claims. Each stage answers bad input with an empty optional, so the caller sees one kind
 * of failure and the JSON parser's JsonError does not leave these functions.
 */
#include "RoridoDizi/Microsoft/Auth/IdToken.h"

#include "platform/foundation/Json.h"

namespace orvo::core {
namespace {

// Identity tokens are a few kilobytes; the caps keep a hostile one from costing anything.
constexpr qsizetype maxTokenLength = 32 * 1024;
constexpr qsizetype maxClaimsBytes = 24 * 1024;

std::optional<QJsonObject> claimsOf(const QString& idToken) {
    if (idToken.size() > maxTokenLength)
        return std::nullopt;
    const QStringList pieces = idToken.split(u'.', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    QString claims = pieces.at(1);
    // The token uses the URL-safe base64 alphabet, while the decoder below is asked for the
    // standard one.
    claims.replace(u'-', u'+').replace(u'_', u'/');
    // Brings the length to a multiple of four: 10 characters get two "=" to make 12.
    while (claims.size() % 4 != 0)
        claims.append(u'=');
    const auto decoded = QByteArray::fromBase64Encoding(
        claims.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    try {
        return platform::json::parseObject(*decoded, maxClaimsBytes);
    } catch (const platform::JsonError&) {
        return std::nullopt;
    }
}

// A claim of another JSON type counts as absent, so the e-mail search moves on to the next name.
std::optional<QString> stringClaim(const QJsonObject& claims, const QString& name) {
    const QJsonValue value = claims.value(name);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace

std::optional<MicrosoftAccount> accountFromIdToken(const QString& idToken) {
    const auto claims = claimsOf(idToken);
    if (!claims)
        return std::nullopt;
    std::optional<QString> email;
    for (const char* claim : {"preferred_username", "email", "upn"}) {
        email = stringClaim(*claims, QString::fromLatin1(claim));
        if (email)
            break;
    }
    if (!email)
        return std::nullopt;
    const QString name = stringClaim(*claims, QStringLiteral("name")).value_or(*email);
    return MicrosoftAccount{name, *email, stringClaim(*claims, QStringLiteral("tid"))};
}

} // namespace orvo::core
