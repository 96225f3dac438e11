/*
 * Converts a token set to and from the JSON object kept in the keyring, moving the expiry between
 * the 1970 epoch used in memory and the 2001 epoch used in storage. Both directions must use the
 * same offset and member names, or a stored set comes back with a shifted expiry or not at all.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftTokens.h"

#include "platform/foundation/Json.h"

namespace orvo::core {
namespace {
// 2001-01-01 00:00:00 UTC, the epoch of the stored instants.
constexpr double referenceDateSince1970 = 978307200.0;
} // namespace

QJsonObject MicrosoftTokens::toJsonObject() const {
    QJsonObject object{
        {QStringLiteral("accessToken"), accessToken},
        {QStringLiteral("expiresAt"), expiresAt.secondsSince1970() - referenceDateSince1970},
        {QStringLiteral("scopes"), QJsonArray::fromStringList(scopes)},
    };
    if (refreshToken)
        object.insert(QStringLiteral("refreshToken"), *refreshToken);
    return object;
}

MicrosoftTokens MicrosoftTokens::fromJsonObject(const QJsonObject& object) {
    namespace json = platform::json;
    MicrosoftTokens tokens;
    tokens.accessToken = json::requiredMember<QString>(object, u"accessToken");
    tokens.refreshToken = json::optionalMember<QString>(object, u"refreshToken");
    // A stored 0 reads back as 978307200 seconds since 1970.
    tokens.expiresAt = platform::Date::fromSecondsSince1970(
        json::requiredMember<double>(object, u"expiresAt") + referenceDateSince1970);
    for (const QString& scope : json::requiredMember<std::vector<QString>>(object, u"scopes"))
        tokens.scopes.append(scope);
    return tokens;
}

} // namespace orvo::core
