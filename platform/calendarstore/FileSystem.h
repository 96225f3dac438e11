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

// What a look into a folder found: the entries the store may use (regular files and folders,
// never hidden names; symbolic links only to folders, when asked to include them), the other
// entries left out with their reason (links, named pipes, devices), and why the folder itself
// could not be looked into. The listing reports its own failure, so that a folder is opened
// once per look, never a second time only to ask whether it can be read.
struct DirectoryListing {
    std::vector<DirectoryEntry> entries;
    std::vector<SkippedEntry> skipped;
    // Why the folder's entries cannot be listed or looked at (no read or no search permission,
    // not a folder); none when they can, and none when the folder is gone (`missing`). The
    // entries are then empty.
    std::optional<QString> problem;
    bool missing = false;
};

DirectoryListing listDirectory(const QString& path, LinkedFolders linked = LinkedFolders::skip);

// Why a symbolic link is left out where a file was looked for, whatever it leads to.
QString symbolicLinkReason();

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
