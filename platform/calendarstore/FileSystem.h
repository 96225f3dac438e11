#pragma once

#include "platform/files/FileSignature.h"
#include "platform/files/ReadWholeFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvo::platform::calendarstore {

using files::FileSignature;
using files::ReadFailure;
using files::ReadFile;
using files::readFailureReason;
using files::readWholeFile;

struct DirectoryEntry {
    QString name;
    bool isDirectory = false;
    FileSignature signature;
    // For a symbolic link to a folder: the folder it leads to, every link resolved.
    QString resolvedPath;
    // False when the name's bytes are not UTF-8 text: `name` then stands for the entry in
    // messages but cannot lead back to it.
    bool nameIsText = true;
};

enum class LinkedFolders { skip, include };

// An entry a listing left out although its name is not hidden, and why.
struct SkippedEntry {
    QString name;
    QString reason;
};

// The entries of a folder that the store may use: regular files and folders, never hidden
// names. Symbolic links are left out, except links to folders when asked to include them.
// Empty when the folder cannot be read. `skipped`, when given, receives the other entries
// that were left out (links, named pipes, devices, entries that cannot be looked at).
std::vector<DirectoryEntry> listDirectory(const QString& path, LinkedFolders linked = LinkedFolders::skip,
                                          std::vector<SkippedEntry>* skipped = nullptr);

// Why the folder's entries cannot be listed and looked at (no read or no search
// permission, gone, not a folder); none when they can. Looks at one entry at most.
std::optional<QString> folderAccessProblem(const QString& path);

// The signature of a regular file (not following links); none when there is none.
std::optional<FileSignature> signatureOf(const QString& path);

// A small text file, trimmed; none when missing or unreadable.
std::optional<QString> readSmallTextFile(const QString& path);

// Creates the folder and any missing parents with mode 0700. Throws CalendarStoreError.
void makeDirectory(const QString& path);

// Writes the file whole under a temporary name in the same folder (from the start with the
// mode of the file it replaces, or 0600 for a new file), flushes it to disk and renames it
// into place, then flushes the folder.
// `expected` is the signature the file must still have at the moment of the rename (none:
// the file must not exist); otherwise nothing is replaced and CalendarStoreError
// changedOnDisk is thrown. Returns the new file's signature.
FileSignature writeFileAtomically(const QString& path, const QByteArray& contents,
                                  const std::optional<FileSignature>& expected,
                                  const QString& nameForErrors);

// Removes the file if it still has the expected signature; throws CalendarStoreError.
void removeFileChecked(const QString& path, const FileSignature& expected, const QString& nameForErrors);

} // namespace orvo::platform::calendarstore
