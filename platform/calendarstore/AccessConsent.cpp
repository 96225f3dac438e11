/*
 * Keeps the access answers in a JSON file that is read afresh at each use, with no copy held in
 * memory. Recording an answer reads the file, changes one key and writes the whole object back, so
 * the answer for the other kind survives. The signature taken by the read is passed on to the
 * write.
 */
#include "platform/calendarstore/AccessConsent.h"

#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/FileSystem.h"
#include "platform/foundation/DamagedFile.h"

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
    // Something is there but holds no answers: too large, no regular file, or no JSON object.
    bool damaged = false;
};

ReadConsent readConsent(const QString& path) {
    ReadConsent consent;
    ReadFailure failure = ReadFailure::missing;
    const auto file = readWholeFile(path, consentFileLimit, &failure);
    if (!file) {
        // A missing file is the normal state before the first answer; every other read failure
        // counts as damage.
        consent.damaged = failure != ReadFailure::missing;
        return consent;
    }
    consent.signature = file->signature;
    const QJsonDocument document = QJsonDocument::fromJson(file->contents);
    if (document.isObject())
        consent.object = document.object();
    else
        consent.damaged = true;
    return consent;
}

} // namespace

AuthorizationStatus AccessConsent::status(EntityType type) const {
    const QString decision = readConsent(path_).object.value(keyOf(type)).toString();
    if (decision == QLatin1String("granted"))
        return AuthorizationStatus::fullAccess;
    if (decision == QLatin1String("denied"))
        return AuthorizationStatus::denied;
    // An absent key or a value that is not a string also ends here, since toString() then gives an
    // empty string.
    return AuthorizationStatus::notDetermined;
}

void AccessConsent::record(EntityType type, bool granted) {
    makeDirectory(QFileInfo(path_).absolutePath());
    ReadConsent consent = readConsent(path_);
    if (consent.damaged) {
        // Kept in place, it would refuse this answer and every later one, at every start.
        if (!setAsideDamagedFile(path_))
            throw CalendarStoreError(CalendarStoreError::Kind::fileSystem,
                                     QFileInfo(path_).fileName());
        // The old signature goes with the old contents: the write below then gets none, as for a
        // first answer.
        consent = ReadConsent{};
    }
    consent.object.insert(keyOf(type), granted ? QStringLiteral("granted") : QStringLiteral("denied"));
    writeFileAtomically(path_, QJsonDocument(consent.object).toJson(), consent.signature,
                        QFileInfo(path_).fileName());
}

} // namespace orvo::platform::calendarstore
