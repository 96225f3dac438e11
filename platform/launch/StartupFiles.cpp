/*
 * Does the disk work of the start-up registrations and turns failed writes, links and removals
 * into LaunchRegistrationError. New files and links are prepared under a temporary name and
 * renamed, so the final name goes from old to new in one step.
 */
#include "platform/launch/StartupFiles.h"

#include "platform/files/ReadWholeFile.h"
#include "platform/launch/LaunchRegistrationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace orvo::platform {
namespace {

[[noreturn]] void fail(const QString& what, const QString& path) {
    throw LaunchRegistrationError(LaunchRegistrationError::Kind::fileSystem,
                                  what + QStringLiteral(" failed: ") + path);
}

// Reads errno, so it must be called straight after the failing call, before anything else can
// change it.
[[noreturn]] void failWithErrno(const QString& what, const QString& path) {
    fail(what + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(errno)) + u')', path);
}

} // namespace

QString xdgConfigHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

namespace startupfiles {

void makeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        fail(QStringLiteral("creating the folder"), path);
}

void writeAtomically(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    // A short write counts as a failure. Without a successful commit() QSaveFile drops its
    // temporary file and the old contents stay.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.commit()) {
        fail(QStringLiteral("writing"), path);
    }
}

void linkAtomically(const QString& target, const QString& linkPath) {
    const QByteArray finalName = QFile::encodeName(linkPath);
    // The process id, as in "a.service.tmp-4321", keeps two processes apart. symlink() refuses an
    // existing name, so a leftover is cleared first. Staying in the same folder keeps the rename
    // within one file system.
    const QByteArray temporaryName =
        finalName + ".tmp-" + QByteArray::number(static_cast<qint64>(::getpid()));
    ::unlink(temporaryName.constData());
    if (::symlink(QFile::encodeName(target).constData(), temporaryName.constData()) != 0)
        failWithErrno(QStringLiteral("linking"), linkPath);
    if (::rename(temporaryName.constData(), finalName.constData()) != 0) {
        // The clean-up unlink may overwrite errno, and the message must tell why the rename
        // failed.
        const int saved = errno;
        ::unlink(temporaryName.constData());
        errno = saved;
        failWithErrno(QStringLiteral("linking"), linkPath);
    }
}

void removeIfPresent(const QString& path) {
    // unlink() takes away a link itself, not the file it points to.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        failWithErrno(QStringLiteral("removing"), path);
}

std::optional<QByteArray> readSmallFile(const QString& path, std::int64_t limit) {
    auto file = files::readWholeFile(path, limit);
    if (!file)
        return std::nullopt;
    return std::move(file->contents);
}

} // namespace startupfiles
} // namespace orvo::platform
