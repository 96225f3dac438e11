/*
 * Loads the preferences once, at construction, and from then on writes the whole map back whenever
 * the base class calls `persist`. Reads are served from the base class's memory, so later edits to
 * the file by others are not seen. Loading falls back to an empty map on failure, and saving
 * reports failure by returning false, which makes the base class keep the values marked as
 * unsaved.
 */
#include "platform/userdefaults/JsonFileUserDefaults.h"

#include "platform/foundation/DamagedFile.h"
#include "platform/files/ReadWholeFile.h"
#include "platform/foundation/Json.h"
#include "platform/userdefaults/UserDefaultsJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

namespace orvo::platform {
namespace {

Q_LOGGING_CATEGORY(defaultsFileLog, "orvo.userdefaults")

QVariantMap load(const QString& path) {
    files::ReadFailure failure = files::ReadFailure::missing;
    const auto file = files::readWholeFile(path, JsonFileUserDefaults::maximumFileSize, &failure);
    // A missing file is the normal first run, so it gives no warning and nothing is set aside.
    if (!file && failure == files::ReadFailure::missing)
        return {};
    if (file) {
        try {
            return decodeUserDefaults(file->contents);
        } catch (const JsonError& error) {
            qCWarning(defaultsFileLog) << "preferences file is not valid:" << error.message();
        }
    } else {
        qCWarning(defaultsFileLog).noquote()
            << "preferences file cannot be read:" << files::readFailureReason(failure, JsonFileUserDefaults::maximumFileSize);
    }
    qCWarning(defaultsFileLog) << "preferences start empty; the old file is kept beside" << path;
    setAsideDamagedFile(path);
    return {};
}

bool makeFolder(const QString& folder) {
    // A folder that already exists keeps the permissions it has.
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// The base class is initialised before `path_`, so `load` reads `path` before it is moved from.
JsonFileUserDefaults::JsonFileUserDefaults(QString path)
    : InMemoryUserDefaults(load(path)), path_(std::move(path)) {}

QString JsonFileUserDefaults::standardPath(const QString& folderName) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           folderName + QLatin1String("/preferences.json");
}

bool JsonFileUserDefaults::persist(const QVariantMap& stored) {
    if (!makeFolder(QFileInfo(path_).absolutePath())) {
        qCWarning(defaultsFileLog) << "could not create the preferences folder for" << path_;
        return false;
    }
    QSaveFile file(path_);
    // The permissions are narrowed before any content is written. Returning without `commit`
    // discards the temporary file and leaves the old preferences in place.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        qCWarning(defaultsFileLog) << "could not write preferences:" << file.errorString();
        return false;
    }
    // The result of `write` needs no check here, because QSaveFile remembers a write error and
    // `commit` then fails.
    file.write(encodeUserDefaults(stored));
    if (!file.commit()) {
        qCWarning(defaultsFileLog) << "could not write preferences:" << file.errorString();
        return false;
    }
    return true;
}

} // namespace orvo::platform
