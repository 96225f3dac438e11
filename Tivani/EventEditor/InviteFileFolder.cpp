/*
 * Writes an invitation's text to disk in folders that only their owner can enter. write() first
 * secures the base folder, then clears out old invitation folders, and only then makes the new
 * folder and its file. Failing to make the base, the folder or the file logs a warning and yields
 * no path, while an old folder that cannot be removed is merely noted.
 */
#include "Tivani/EventEditor/InviteFileFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace orvo::app {

Q_LOGGING_CATEGORY(inviteFileLog, "orvo.editor.invite")

namespace {

const QString applicationFolder = QStringLiteral("com.mavelin.orvo.agenda");
const QString folderPrefix = QStringLiteral("invite-");

bool makePrivateFolder(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    // mkpath also succeeds when the folder is already there, so the mode is set again on every
    // write and narrows a folder that was left open wider.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// mkdtemp makes the folder with mode 0700 under a name nobody could have taken before.
std::optional<QString> makeInvitationFolder(const QString& base) {
    // mkdtemp replaces the six X's inside this buffer, so after the call the same bytes hold the
    // real folder's name.
    QByteArray pattern = QFile::encodeName(base + u'/' + folderPrefix + QStringLiteral("XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr)
        return std::nullopt;
    return QFile::decodeName(pattern);
}

} // namespace

const QString InviteFileFolder::fileName = QStringLiteral("invite.ics");

InviteFileFolder::InviteFileFolder(QString base) : base_(std::move(base)) {}

QString InviteFileFolder::defaultBase() {
    QString root = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (root.isEmpty() || !QFileInfo(root).isDir())
        root = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return root + u'/' + applicationFolder + QStringLiteral("/invites");
}

std::optional<QString> InviteFileFolder::write(const QString& ics, const QDateTime& now) const {
    if (!makePrivateFolder(base_)) {
        qCWarning(inviteFileLog) << "the invitations folder cannot be made";
        return std::nullopt;
    }
    removeFoldersOlderThan(now.addSecs(-keptSeconds));
    const std::optional<QString> folder = makeInvitationFolder(base_);
    if (!folder) {
        qCWarning(inviteFileLog) << "an invitation folder cannot be made, errno" << errno;
        return std::nullopt;
    }
    const QString path = *folder + u'/' + fileName;
    // QSaveFile writes to a temporary file and renames it on commit, so a half-written invitation
    // does not appear under the returned path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ics.toUtf8()) < 0 || !file.commit()) {
        qCWarning(inviteFileLog) << "the invitation file cannot be written";
        return std::nullopt;
    }
    // The folder already keeps others out; the file's own mode says the same.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// With `now` at Tuesday 10:00 the limit is Monday 10:00: a folder last changed at 09:59 goes, one
// changed at exactly 10:00 stays.
void InviteFileFolder::removeFoldersOlderThan(const QDateTime& limit) const {
    const QDir base(base_);
    const QFileInfoList folders =
        base.entryInfoList({folderPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& folder : folders) {
        // A link is never followed out of our folder.
        if (folder.isSymLink() || folder.lastModified() >= limit)
            continue;
        if (!QDir(folder.absoluteFilePath()).removeRecursively())
            qCInfo(inviteFileLog) << "an old invitation folder stays";
    }
}

} // namespace orvo::app
