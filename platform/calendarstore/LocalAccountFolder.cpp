/*
 * Builds a local account as a tree of small text files, one value per file, and publishes it under
 * a free name. The tree is filled in a temporary folder inside root, so the final rename stays
 * within one directory. Failures after that folder exists remove it before the error leaves;
 * system call failures are reported through errno, which fail() turns into the exception's text.
 */
#include "platform/calendarstore/LocalAccountFolder.h"

#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvo::platform::calendarstore {
namespace {

constexpr int maximumNameAttempts = 100;

// Reads errno, so nothing that may change it can run between the failed call and this one.
[[noreturn]] void fail(const QString& name) {
    throw CalendarStoreError(CalendarStoreError::Kind::fileSystem,
                             name + QStringLiteral(": ") +
                                 QString::fromLocal8Bit(std::strerror(errno)));
}

void writeText(const QString& folder, const char* name, const QString& text) {
    const QString path = folder + u'/' + QLatin1String(name);
    writeFileAtomically(path, text.toUtf8() + '\n', std::nullopt, QLatin1String(name));
}

void writeCalendar(const QString& folder, const QString& title, const QString& color,
                   const char* component) {
    makeDirectory(folder);
    writeText(folder, "displayname", title);
    writeText(folder, "color", color);
    writeText(folder, "components", QLatin1String(component));
}

void removeTree(const QString& path) {
    QDir(path).removeRecursively();
}

} // namespace

QString writeLocalAccountFolder(const QString& root, const NewLocalAccount& account) {
    makeDirectory(root);
    // mkdtemp overwrites the six X characters in place, so pattern afterwards holds the real path
    // and serves as the source of the rename.
    QByteArray pattern = QFile::encodeName(root + QStringLiteral("/.new-account-XXXXXX"));
    // mkdtemp makes the folder with mode 0700.
    if (!::mkdtemp(pattern.data()))
        fail(QStringLiteral("the new account"));
    const QString building = QFile::decodeName(pattern);
    try {
        writeText(building, "displayname", account.title);
        writeText(building, "type", QStringLiteral("local"));
        writeCalendar(building + QStringLiteral("/calendar"), account.calendarTitle,
                      account.calendarColor, "VEVENT");
        writeCalendar(building + QStringLiteral("/reminders"), account.remindersTitle,
                      account.remindersColor, "VTODO");
    } catch (...) {
        removeTree(building);
        throw;
    }
    // Tries "local", then "local-2" up to "local-100".
    for (int attempt = 1; attempt <= maximumNameAttempts; ++attempt) {
        const QString name =
            attempt == 1 ? QStringLiteral("local") : QStringLiteral("local-%1").arg(attempt);
        const QString target = root + u'/' + name;
        // rename() would replace an empty folder of that name; a name in use is never taken.
        if (QFileInfo::exists(target))
            continue;
        if (::rename(pattern.constData(), QFile::encodeName(target).constData()) == 0) {
            // Syncing the parent directory makes the new name itself last through a crash. The
            // account is already in place here, so failing to open root does not fail the call.
            if (const int folder =
                    ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
                folder >= 0) {
                ::fsync(folder);
                ::close(folder);
            }
            return name;
        }
        // These two errors mean the name was taken after the check above, so the next number is
        // tried.
        if (errno != EEXIST && errno != ENOTEMPTY) {
            // Removing the tree may overwrite errno, which fail() still needs.
            const int error = errno;
            removeTree(building);
            errno = error;
            fail(name);
        }
    }
    removeTree(building);
    errno = EEXIST;
    fail(QStringLiteral("the new account"));
}

} // namespace orvo::platform::calendarstore
