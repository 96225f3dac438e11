/*
 * Checks a signed version feed and compares version numbers. verified() goes from cheap to costly:
 * size limits, then the signature over the raw bytes, and only then the JSON and its two values.
 * It accepts a version only if numbers() can split it, and isNewer() uses the same function, so an
 * accepted version can be compared later. Nothing is kept between calls.
 */
#include "Tivani/Settings/UpdateFeed.h"

#include "RoridoDizi/L10n.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {
namespace {

// Ed25519 fixes both lengths. They are passed to OpenSSL as buffer sizes, so the real sizes must
// be compared with them first.
constexpr int publicKeySize = 32;
constexpr int signatureSize = 64;

UpdateFeedError untrusted() {
    return UpdateFeedError(core::L10n::text(
        QStringLiteral("A lista de versões não tem uma assinatura válida."),
        QStringLiteral("The list of versions does not carry a valid signature.")));
}

UpdateFeedError unreadable() {
    return UpdateFeedError(core::L10n::text(QStringLiteral("A lista de versões está ilegível."),
                                            QStringLiteral("The list of versions is unreadable.")));
}

// A wrong length, an OpenSSL failure and a mismatch all give false; the caller cannot tell them
// apart.
bool signatureHolds(const QByteArray& feed, const QByteArray& signature,
                    const QByteArray& publicKey) {
    if (publicKey.size() != publicKeySize || signature.size() != signatureSize)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                    publicKeySize),
        &EVP_PKEY_free);
    if (!key)
        return false;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                           &EVP_MD_CTX_free);
    // The digest argument stays null because Ed25519 does its own hashing and OpenSSL refuses a
    // separate one.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Ed25519 is verified in one call over the whole feed. Errors may be negative, so only exactly
    // 1 counts as a match.
    return EVP_DigestVerify(context.get(),
                            reinterpret_cast<const unsigned char*>(signature.constData()),
                            signatureSize,
                            reinterpret_cast<const unsigned char*>(feed.constData()),
                            static_cast<size_t>(feed.size())) == 1;
}

std::optional<std::vector<int>> numbers(const QString& version) {
    // One to six parts of at most nine digits, so the largest, 999999999, fits an int. "v1.5" and
    // "1.5-beta" give no value.
    static const QRegularExpression dotted(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,5}$"));
    if (!dotted.match(version).hasMatch())
        return std::nullopt;
    std::vector<int> parts;
    for (const QString& part : version.split(QLatin1Char('.')))
        parts.push_back(part.toInt());
    // Makes "1.5.0" and "1.5" both {1, 5}. "0.0" becomes an empty list, which is still a value and
    // sorts below the others.
    while (!parts.empty() && parts.back() == 0)
        parts.pop_back();
    return parts;
}

} // namespace

UpdateFeedEntry UpdateFeed::verified(const QByteArray& feed, const QByteArray& signature,
                                     const QByteArray& publicKey) {
    if (feed.size() > maximumSize || signature.size() > maximumSignatureSize)
        throw unreadable();
    // Trimming allows a final newline in the signature file. A bad character yields an empty
    // array, which then fails the length check and is reported as an invalid signature.
    const QByteArray rawSignature =
        QByteArray::fromBase64(signature.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!signatureHolds(feed, rawSignature, publicKey))
        throw untrusted();
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(feed, &parsing);
    if (parsing.error != QJsonParseError::NoError || !document.isObject())
        throw unreadable();
    const QJsonObject object = document.object();
    // A missing or non-string value becomes an empty string, which the checks below reject. Strict
    // mode refuses a malformed address instead of repairing it.
    const QString version = object.value(QStringLiteral("version")).toString();
    const QUrl page(object.value(QStringLiteral("page")).toString(), QUrl::StrictMode);
    if (!numbers(version) || !page.isValid() || page.scheme() != QLatin1String("https") ||
        page.host().isEmpty())
        throw unreadable();
    return {version, page};
}

bool UpdateFeed::isNewer(const QString& candidate, const QString& current) {
    const auto offered = numbers(candidate);
    const auto running = numbers(current);
    if (!offered || !running)
        return false;
    // Compares part by part: {1, 9} is below {1, 10}, and {1, 5} is below {1, 5, 1} as its prefix.
    // Equal lists give false, so the running version is not offered again.
    return std::lexicographical_compare(running->begin(), running->end(), offered->begin(),
                                        offered->end());
}

} // namespace orvo::app
