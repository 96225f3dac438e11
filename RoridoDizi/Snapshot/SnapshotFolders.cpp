/*
 * Resolves the shared data folder and a group's folder inside it by building paths alone; nothing
 * here creates a folder or checks that it exists.
 */
#include "RoridoDizi/Snapshot/SnapshotFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace orvo::core {

std::optional<QString> SnapshotFolders::dataHome() {
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) {
        const QString home = QDir::homePath();
        if (home.isEmpty())
            return std::nullopt;
        data = QDir(home).filePath(QStringLiteral(".local/share"));
    }
    return data;
}

std::optional<QString> SnapshotFolders::groupContainer(const QString& group) {
    // A slash is refused also because QDir::filePath returns an absolute path unchanged, which
    // would ignore the data folder.
    if (group.isEmpty() || group == u"." || group == u".." || group.contains(u'/') ||
        group.contains(QChar(0)))
        return std::nullopt;
    const std::optional<QString> data = dataHome();
    if (!data)
        return std::nullopt;
    return QDir(*data).filePath(group);
}

} // namespace orvo::core
