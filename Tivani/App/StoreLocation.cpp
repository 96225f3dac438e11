/*
 * Picks the store's root folder from an optional preference and the default path, adding a notice
 * only when a named folder was rejected.
 */
#include "Tivani/App/StoreLocation.h"

#include <QDir>
#include <QFileInfo>

namespace orvo::app {

StoreLocation StoreLocation::choose(const std::optional<QString>& named,
                                    const QString& defaultPath) {
    // Blank counts as unset: no notice.
    if (!named || named->trimmed().isEmpty())
        return {defaultPath, std::nullopt};
    const QFileInfo folder(*named);
    // On a folder, the execute permission is the right to enter it.
    if (folder.isAbsolute() && folder.isDir() && folder.isReadable() && folder.isExecutable())
        return {QDir::cleanPath(folder.absoluteFilePath()), std::nullopt};
    return {defaultPath, QStringLiteral("the calendar folder \"%1\" cannot be read; "
                                        "the default folder is used instead")
                             .arg(*named)};
}

} // namespace orvo::app
