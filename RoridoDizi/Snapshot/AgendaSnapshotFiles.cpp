/*
 * Locates the snapshot file and moves snapshots between it and memory. Two lookups give an
 * optional path, which read and write accept as it is, so a failed lookup ends as no snapshot or
 * no write. Reading hands the bytes to decode, and write first reads the stored copy to compare.
 */
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include "RoridoDizi/Snapshot/SnapshotFolders.h"
#include "platform/calendarstore/FileSystem.h"

#include <QDir>
#include <QFileInfo>

namespace orvo::core {

namespace files = platform::calendarstore;

std::optional<QString> AgendaSnapshot::defaultURL(const QString& group) {
    const std::optional<QString> container = SnapshotFolders::groupContainer(group);
    if (!container)
        return std::nullopt;
    return QDir(*container).filePath(fileName);
}

std::optional<QString> AgendaSnapshot::sharedURL() {
    const std::optional<QString> data = SnapshotFolders::dataHome();
    if (!data)
        return std::nullopt;
    return QDir(*data).filePath(QStringLiteral("Orvo/Rovore/") + fileName);
}

std::optional<AgendaSnapshot> AgendaSnapshot::read(const std::optional<QString>& path) {
    if (!path)
        return std::nullopt;
    const std::optional<files::ReadFile> file = files::readWholeFile(*path, maxFileSize);
    if (!file)
        return std::nullopt;
    return decode(file->contents);
}

bool AgendaSnapshot::write(const std::optional<QString>& path) const {
    if (!path)
        return false;
    // An unchanged agenda costs one read and no write, and so no widget reload.
    if (const std::optional<AgendaSnapshot> stored = read(path); stored && sameContent(*stored))
        return false;
    // The folder has to exist before a file can be written into it.
    files::makeDirectory(QFileInfo(*path).absolutePath());
    // Encoding finishes before the file is touched, so a failure in it leaves the stored copy
    // alone.
    const QByteArray bytes = encoded();
    files::writeFileAtomically(*path, bytes, files::signatureOf(*path), *path);
    return true;
}

} // namespace orvo::core
