#include "platform/calendarstore/AccessConsent.h"

#include "platform/calendarstore/FileSystem.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvo::platform::calendarstore {
namespace {

constexpr std::int64_t consentFileLimit = 4096;

QString keyOf(EntityType type) {
    return type == EntityType::event ? QStringLiteral("events") : QStringLiteral("reminders");
}

struct ReadConsent {
    QJsonObject object;
    std::optional<FileSignature> signature;
};

ReadConsent readConsent(const QString& path) {
    ReadConsent consent;
    const auto file = readWholeFile(path, consentFileLimit);
    if (!file)
        return consent;
    consent.signature = file->signature;
    const QJsonDocument document = QJsonDocument::fromJson(file->contents);
    if (document.isObject())
        consent.object = document.object();
    return consent;
}

} // namespace

AuthorizationStatus AccessConsent::status(EntityType type) const {
    const QString decision = readConsent(path_).object.value(keyOf(type)).toString();
    if (decision == QLatin1String("granted"))
        return AuthorizationStatus::fullAccess;
    if (decision == QLatin1String("denied"))
        return AuthorizationStatus::denied;
    return AuthorizationStatus::notDetermined;
}

void AccessConsent::record(EntityType type, bool granted) {
    makeDirectory(QFileInfo(path_).absolutePath());
    ReadConsent consent = readConsent(path_);
    consent.object.insert(keyOf(type), granted ? QStringLiteral("granted") : QStringLiteral("denied"));
    writeFileAtomically(path_, QJsonDocument(consent.object).toJson(), consent.signature,
                        QFileInfo(path_).fileName());
}

} // namespace orvo::platform::calendarstore
