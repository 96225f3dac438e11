/*
 * Resolves symbolic links first and only then checks type, owner and permissions, so the checks
 * and the returned path concern the same file.
 */
#include "launcher/LauncherTarget.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace orvo::launcher {
namespace {

bool isOwnedByUserOrRoot(const QFileInfo& file) {
    return file.ownerId() == ::getuid() || file.ownerId() == 0;
}

// A program others may rewrite would run their code in the user's session.
bool isWritableByOthers(const QFileInfo& file) {
    // Either bit is enough: mode 0775 counts as writable through its group bit, 0755 does not.
    return (file.permissions() & (QFile::WriteGroup | QFile::WriteOther)) != 0;
}

} // namespace

std::optional<QString> LauncherTarget::hostApp(const QString& launcherFolder) {
    // Empty when the path does not exist, which covers a missing folder.
    const QString folder = QFileInfo(launcherFolder).canonicalFilePath();
    if (folder.isEmpty())
        return std::nullopt;
    const QString path =
        QFileInfo(QDir(folder).filePath(QLatin1String(applicationProgramName))).canonicalFilePath();
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo program(path);
    if (!program.isFile() || !program.isExecutable() || !isOwnedByUserOrRoot(program) ||
        isWritableByOthers(program))
        return std::nullopt;
    return path;
}

} // namespace orvo::launcher
