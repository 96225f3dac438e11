#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvo::platform {

// The user's configuration folder: $XDG_CONFIG_HOME, or ~/.config when it is unset or not
// an absolute path.
QString xdgConfigHome();

// File steps shared by the start-up registrations. Each throws LaunchRegistrationError
// fileSystem when it fails.
namespace startupfiles {

// Creates the folder and its missing parents.
void makeFolder(const QString& path);
// Writes the file whole under a temporary name in its folder and renames it into place, so
// that a reader sees the old file or the new one, never a part.
void writeAtomically(const QString& path, const QByteArray& contents);
// Points `linkPath` at `target` through a temporary link renamed into place.
void linkAtomically(const QString& target, const QString& linkPath);
// Removes the file or link; nothing to do when it is already gone.
void removeIfPresent(const QString& path);
// The whole file; none when it is missing, not a regular file (a link included) or larger
// than `limit`.
std::optional<QByteArray> readSmallFile(const QString& path, std::int64_t limit);

} // namespace startupfiles
} // namespace orvo::platform
