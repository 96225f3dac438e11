/*
 * Converts an account to compact JSON and back, with a size cap on what is read.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"

#include "platform/foundation/Json.h"

namespace orvo::core {
namespace {
// The item is a few hundred bytes; anything far larger is not ours.
constexpr qsizetype maxItemSize = 64 * 1024;
} // namespace

// MicrosoftAuth also hashes these bytes to tie the tokens item to its account. Renaming a key or
// changing the format makes the tags already stored stop matching, and those sessions are then no
// longer read.
QByteArray MicrosoftAccount::toJson() const {
    QJsonObject object{{QStringLiteral("name"), name}, {QStringLiteral("email"), email}};
    if (tenantId)
        object.insert(QStringLiteral("tenantId"), *tenantId);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

MicrosoftAccount MicrosoftAccount::fromJson(const QByteArray& bytes) {
    namespace json = platform::json;
    const QJsonObject object = json::parseObject(bytes, maxItemSize);
    return MicrosoftAccount{json::requiredMember<QString>(object, u"name"),
                            json::requiredMember<QString>(object, u"email"),
                            json::optionalMember<QString>(object, u"tenantId")};
}

} // namespace orvo::core
