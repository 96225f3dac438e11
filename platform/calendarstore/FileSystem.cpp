/*
 * Lists folders, reads small files, and replaces or removes a file only while it is still the
 * version the caller knows. That version is its signature: listDirectory and signatureOf hand it
 * out, the caller passes it back as the expected one, and a mismatch throws changedOnDisk. New
 * contents go to a temporary file that is flushed before it takes the final name, so that name
 * does not lead to half-written contents. Listing reports trouble in its result, while writing,
 * removing and making folders throw.
 */
#include "platform/calendarstore/FileSystem.h"

#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/files/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo::platform::calendarstore {
namespace {

constexpr std::int64_t smallFileLimit = 4096;

using files::FileDescriptor;
using files::signatureFromStat;

// Reads errno at the moment of the call, so it has to run before any cleanup whose own system call
// could overwrite the value.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

[[noreturn]] void fail(const QString& name, const QString& reason) {
    throw CalendarStoreError(CalendarStoreError::Kind::fileSystem, name + QLatin1String(": ") + reason);
}

[[noreturn]] void changed(const QString& name) {
    throw CalendarStoreError(CalendarStoreError::Kind::changedOnDisk, name);
}


// Flushing a file does not flush the folder entry that names it, so a new name or a removal could
// be lost in a crash without this. A failure is ignored, because the change itself is already in
// place by then.
void syncDirectory(const QString& directory) {
    FileDescriptor descriptor(::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() >= 0)
        ::fsync(descriptor.get());
}

// One write may take fewer bytes than asked for: if the first of 10000 bytes takes 4096, the next
// starts at offset 4096 with 5904 left. An interrupted call is repeated, and on any other error
// errno is left for the caller to read.
bool writeAll(int descriptor, const QByteArray& contents) {
    const char* data = contents.constData();
    auto remaining = static_cast<std::size_t>(contents.size());
    while (remaining > 0) {
        const ssize_t written = ::write(descriptor, data, remaining);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        remaining -= static_cast<std::size_t>(written);
    }
    return true;
}

// The name lies in the target's own folder because rename and link work only within one file
// system. The leading dot makes listDirectory pass over a temporary file, also one left behind by
// a crash.
QString temporaryNameBeside(const QString& path) {
    const QFileInfo info(path);
    const quint64 random = QRandomGenerator::system()->generate64();
    return info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1Char('.') +
           QString::number(random, 36) + QLatin1String(".tmp");
}

// The permission bits of a regular file at the path (not following links); the special
// bits (set-user-id and the like) are never carried over.
std::optional<mode_t> existingPermissions(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // For example, a set-user-id file of mode 04644 gives 0644.
    return status.st_mode & 0777;
}

// Names are decoded as UTF-8; bytes that are not become U+FFFD and would name another file.
bool isText(const char* name) { return QFile::encodeName(QFile::decodeName(name)) == name; }

// Gives the entry the link's own name but the signature of the folder it leads to. A broken link,
// or one to anything but a folder, gives none, and the caller then lists it as skipped.
std::optional<DirectoryEntry> linkedFolder(const QString& folder, const char* name) {
    const QByteArray link = QFile::encodeName(folder) + '/' + name;
    char resolved[PATH_MAX];
    if (!::realpath(link.constData(), resolved))
        return std::nullopt;
    struct stat status {};
    if (::stat(resolved, &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return DirectoryEntry{QFile::decodeName(name), true, signatureFromStat(status), QFile::decodeName(resolved),
                          isText(name)};
}

} // namespace

QString symbolicLinkReason() {
    return QStringLiteral("it is a symbolic link");
}

DirectoryListing listDirectory(const QString& path, LinkedFolders linked) {
    DirectoryListing listing;
    const auto skip = [&](const char* name, const QString& reason) {
        listing.skipped.push_back({QFile::decodeName(name), reason});
    };
    DIR* directory = ::opendir(QFile::encodeName(path).constData());
    if (!directory) {
        listing.missing = errno == ENOENT;
        if (!listing.missing)
            listing.problem = systemError();
        return listing;
    }
    // This descriptor belongs to the directory stream, so closedir closes it too and it must not
    // be closed separately.
    const int directoryDescriptor = ::dirfd(directory);
    while (const dirent* entry = ::readdir(directory)) {
        // Besides hidden files this leaves out "." and "..", as well as the temporary files of
        // writeFileAtomically.
        if (entry->d_name[0] == '.')
            continue;
        struct stat status {};
        // Looking up the name relative to the open folder keeps the result tied to that folder
        // even if its path is renamed meanwhile. Links are not followed, so the test for a link
        // below can see them.
        if (::fstatat(directoryDescriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            // Without search permission on the folder no entry can be looked at: that is the
            // folder's failure, not its entries'.
            if (errno == EACCES) {
                listing.problem =
                    QStringLiteral("its entries cannot be looked at: ") + systemError();
                // What was gathered so far goes too, so that a listing with a problem never looks
                // like a short but valid one.
                listing.entries.clear();
                listing.skipped.clear();
                break;
            }
            // Gone since the folder was read: nothing to tell.
            if (errno != ENOENT)
                skip(entry->d_name, QStringLiteral("it cannot be looked at: ") + systemError());
            continue;
        }
        if (S_ISLNK(status.st_mode)) {
            if (linked == LinkedFolders::include)
                if (auto folder = linkedFolder(path, entry->d_name)) {
                    listing.entries.push_back(std::move(*folder));
                    continue;
                }
            // Reached by every link when links are not included, and otherwise by those that do
            // not lead to a folder.
            skip(entry->d_name, symbolicLinkReason());
            continue;
        }
        const bool isDirectory = S_ISDIR(status.st_mode);
        if (!isDirectory && !S_ISREG(status.st_mode)) {
            skip(entry->d_name, QStringLiteral("it is not a regular file (a named pipe, a socket or a device)"));
            continue;
        }
        listing.entries.push_back({QFile::decodeName(entry->d_name), isDirectory,
                                   signatureFromStat(status), QString(), isText(entry->d_name)});
    }
    ::closedir(directory);
    return listing;
}

std::optional<FileSignature> signatureOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return signatureFromStat(status);
}

std::optional<QString> readSmallTextFile(const QString& path) {
    auto file = readWholeFile(path, smallFileLimit);
    if (!file)
        return std::nullopt;
    return QString::fromUtf8(file->contents).trimmed();
}

void makeDirectory(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return;
    const QString parent = info.absolutePath();
    // Parents come first: for /a/b/c where only /a exists, the recursion makes /a/b and then
    // /a/b/c. The comparison ends it at a path that is its own parent.
    if (parent != info.absoluteFilePath())
        makeDirectory(parent);
    // EEXIST is accepted because another process may have made the folder since the check above.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        fail(path, systemError());
}

FileSignature writeFileAtomically(const QString& path, const QByteArray& contents,
                                  const std::optional<FileSignature>& expected,
                                  const QString& nameForErrors) {
    const QString temporary = temporaryNameBeside(path);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // O_EXCL refuses a name already in use, so no other file is written into, and 0600 keeps the
    // file private until a replaced file's mode is applied.
    FileDescriptor descriptor(::open(temporaryName.constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (descriptor.get() < 0)
        fail(nameForErrors, systemError());
    const auto discard = [&] { ::unlink(temporaryName.constData()); };
    // A file being replaced keeps the permissions its owner gave it (a calendar shared with
    // the group stays shared); only new files start private.
    if (const auto mode = existingPermissions(path);
        expected && mode && ::fchmod(descriptor.get(), *mode) != 0) {
        // The reason is taken before discard, whose unlink may change errno.
        const QString reason = systemError();
        discard();
        fail(nameForErrors, reason);
    }
    // The flush must come before the switch of names, or a crash could leave the final name on
    // contents that never reached the disk.
    if (!writeAll(descriptor.get(), contents) || ::fsync(descriptor.get()) != 0) {
        const QString reason = systemError();
        discard();
        fail(nameForErrors, reason);
    }
    // Closing can still report a failed write, so its result is checked. The release gives up
    // ownership first, so that the destructor does not close the descriptor a second time.
    if (::close(descriptor.release()) != 0) {
        const QString reason = systemError();
        discard();
        fail(nameForErrors, reason);
    }
    // The last look before replacing: the file must be the version the change was made to.
    if (signatureOf(path) != expected) {
        // Two empty signatures compare equal, so a new file gets past this check while no regular
        // file has the name. One that was deleted after the caller read it ends here.
        discard();
        changed(nameForErrors);
    }
    const QByteArray finalName = QFile::encodeName(path);
    if (expected) {
        if (::rename(temporaryName.constData(), finalName.constData()) != 0) {
            const QString reason = systemError();
            discard();
            fail(nameForErrors, reason);
        }
    } else if (::link(temporaryName.constData(), finalName.constData()) != 0) {
        // A new file never replaces one that appeared meanwhile.
        const int error = errno;
        // The error was saved above because unlink may overwrite errno. It is put back below for
        // systemError to read.
        discard();
        if (error == EEXIST)
            changed(nameForErrors);
        errno = error;
        fail(nameForErrors, systemError());
    } else {
        // After link the file has two names, and removing the temporary one leaves only the final
        // one.
        discard();
    }
    syncDirectory(QFileInfo(path).absolutePath());
    // Read through the final name after the switch, so that the caller can pass it as the expected
    // signature of its next write.
    const auto written = signatureOf(path);
    if (!written)
        fail(nameForErrors, QStringLiteral("the file vanished after it was written"));
    return *written;
}

// A file that is already gone has no signature and so counts as changed, not as removed.
void removeFileChecked(const QString& path, const FileSignature& expected, const QString& nameForErrors) {
    if (signatureOf(path) != expected)
        changed(nameForErrors);
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        fail(nameForErrors, systemError());
    syncDirectory(QFileInfo(path).absolutePath());
}

} // namespace orvo::platform::calendarstore
