/*
 * Loads, trims and saves the record of shown alarms. The constructor reads the file once; after
 * that lookups and changes touch memory alone, and nothing reaches the disk until save(), which
 * prunes first and then replaces the file. A file that cannot be used is moved aside and the
 * record starts empty, while single bad entries in a good file are skipped. With an empty path the
 * same steps run without any file.
 */
#include "platform/storealarms/DeliveredAlarms.h"

#include "platform/files/ReadWholeFile.h"
#include "platform/foundation/DamagedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace orvo::platform::storealarms {
namespace {

Q_LOGGING_CATEGORY(deliveredLog, "orvo.storealarms")

const QString handledUntilKey = QStringLiteral("handledUntil");
// These names are the file format; changing one makes entries in existing files unreadable.
const QString deliveredKey = QStringLiteral("delivered");
const QString alarmKey = QStringLiteral("key");
const QString firesKey = QStringLiteral("fires");

// Only a folder made here is narrowed to its owner; one that already exists keeps its permissions,
// and so do parents that mkpath creates on the way.
bool makePrivateFolder(const QString& path) {
    if (QFileInfo(path).isDir())
        return true;
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// Kept in place, a damaged list would be replaced at the next save with no trace of it.
void DeliveredAlarms::setAside(const QString& reason) const {
    qCWarning(deliveredLog).noquote() << "the list of shown alarms cannot be read (" + reason +
                                             "); it starts empty and the old file is kept beside"
                                      << path_;
    setAsideDamagedFile(path_);
}

DeliveredAlarms::DeliveredAlarms(QString path) : path_(std::move(path)) {
    load();
}

QString DeliveredAlarms::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1String("/com.mavelin.orvo.agenda/delivered-alarms.json");
}

// A key already present gets the new date, so the count does not grow.
void DeliveredAlarms::insert(const QString& key, Date fireDate) {
    delivered_.insert(key, fireDate);
}

void DeliveredAlarms::load() {
    if (path_.isEmpty())
        return;
    files::ReadFailure failure = files::ReadFailure::missing;
    const auto file = files::readWholeFile(path_, maximumFileSize, &failure);
    if (!file) {
        // A missing file is the normal first run and passes without a warning; other failures
        // leave a file worth keeping.
        if (failure != files::ReadFailure::missing)
            setAside(files::readFailureReason(failure, maximumFileSize));
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file->contents, &error);
    if (!document.isObject()) {
        // A file holding an array, say, parses without error but is no object, so the parser has
        // no reason to offer and one is supplied.
        setAside(error.error != QJsonParseError::NoError ? error.errorString()
                                                         : QStringLiteral("it holds no JSON object"));
        return;
    }
    const QJsonObject root = document.object();
    if (root.value(handledUntilKey).isDouble())
        handledUntil_ = Date::fromSecondsSince1970(root.value(handledUntilKey).toDouble());
    // A missing or mistyped list gives an empty array, so the loop does not run. Entries without a
    // text key and a numeric date are passed over, and once the limit is reached the rest are
    // dropped in file order.
    for (const QJsonValue& entry : root.value(deliveredKey).toArray()) {
        const QJsonObject object = entry.toObject();
        const QJsonValue key = object.value(alarmKey);
        const QJsonValue fires = object.value(firesKey);
        if (key.isString() && fires.isDouble() &&
            static_cast<std::size_t>(delivered_.size()) < maximumEntries)
            delivered_.insert(key.toString(), Date::fromSecondsSince1970(fires.toDouble()));
    }
}

// Keeps three days, 259200 seconds; an alarm exactly that old stays. Alarms with a future date
// stay as well, unless the limit on entries pushes them out.
void DeliveredAlarms::prune(Date now) {
    const Date oldest = now.addingSeconds(-keptSeconds);
    delivered_.removeIf([&](const auto& entry) { return entry.value() < oldest; });
    if (static_cast<std::size_t>(delivered_.size()) <= maximumEntries)
        return;
    std::vector<std::pair<Date, QString>> byDate;
    for (auto it = delivered_.cbegin(); it != delivered_.cend(); ++it)
        byDate.emplace_back(it.value(), it.key());
    // Latest first, with equal dates ordered by key, so cutting the tail drops the oldest: of 2005
    // entries the five earliest go.
    std::sort(byDate.begin(), byDate.end(), std::greater<>());
    byDate.resize(maximumEntries);
    delivered_.clear();
    for (const auto& [date, key] : byDate)
        delivered_.insert(key, date);
}

bool DeliveredAlarms::save(Date now) {
    prune(now);
    if (path_.isEmpty())
        return true;
    QJsonArray entries;
    for (auto it = delivered_.cbegin(); it != delivered_.cend(); ++it)
        entries.append(
            QJsonObject{{alarmKey, it.key()}, {firesKey, it.value().secondsSince1970()}});
    // The handled instant is left out while unset, and load() then leaves it unset too, which
    // keeps "no plan yet" apart from a real date.
    QJsonObject root{{deliveredKey, entries}};
    if (handledUntil_)
        root.insert(handledUntilKey, handledUntil_->secondsSince1970());

    if (!makePrivateFolder(QFileInfo(path_).absolutePath())) {
        qCWarning(deliveredLog) << "could not create the folder of" << path_;
        return false;
    }
    QSaveFile file(path_);
    // Permissions are narrowed before the first byte is written, so the contents are at no time
    // readable by others.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        qCWarning(deliveredLog) << "could not write the list of shown alarms:"
                                << file.errorString();
        return false;
    }
    // The result needs no test here: QSaveFile remembers a failed write and commit() then fails,
    // leaving the previous file untouched.
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        qCWarning(deliveredLog) << "could not write the list of shown alarms:"
                                << file.errorString();
        return false;
    }
    return true;
}

} // namespace orvo::platform::storealarms
