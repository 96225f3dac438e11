/*
 * Checks that invitations are written as private files, that outdated folders are swept, and where
 * the base folder lies. The tests work on real temporary directories and read permissions and file
 * times back through POSIX calls. The current time is passed to each write, so a test ages a
 * folder by setting its modification time relative to that moment. The sweep is part of writing:
 * nothing is removed until another invitation is written.
 */
#include "Tivani/EventEditor/InviteFileFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

namespace orvo::app {
namespace {

const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

// Gives 0 if the path cannot be read, which matches none of the expected modes. The mask drops the
// file type bits: 0100600 for a regular file becomes 0600.
mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Sets access and modification time alike, to the whole second. A failed ASSERT leaves only this
// helper; the calling test goes on.
void setModified(const QString& path, const QDateTime& when) {
    const timeval times[2] = {{static_cast<time_t>(when.toSecsSinceEpoch()), 0},
                              {static_cast<time_t>(when.toSecsSinceEpoch()), 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

// A file that cannot be opened reads as empty text, so comparisons need a text that is not empty
// to tell the two apart.
QString readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

TEST(InviteFileFolder, EachInvitationGetsAPrivateFolderOfItsOwn) {
    QTemporaryDir root;
    // Neither `orvo` nor `invites` exists yet, so the write has to create both levels.
    const InviteFileFolder folder(root.filePath(QStringLiteral("orvo/invites")));
    const auto first = folder.write(QStringLiteral("BEGIN:VCALENDAR\nSUMMARY:Almoço\n"), now);
    const auto second = folder.write(QStringLiteral("BEGIN:VCALENDAR\nSUMMARY:Jantar\n"), now);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second) << "a mail program may still read the first file";
    for (const QString& path : {*first, *second}) {
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("invite.ics"));
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(modeOf(QFileInfo(path).absolutePath()), 0700u);
    }
    EXPECT_EQ(modeOf(folder.base()), 0700u);
    EXPECT_EQ(readAll(*first), QStringLiteral("BEGIN:VCALENDAR\nSUMMARY:Almoço\n"));
    EXPECT_EQ(readAll(*second), QStringLiteral("BEGIN:VCALENDAR\nSUMMARY:Jantar\n"));
}

TEST(InviteFileFolder, FoldersOlderThanADayGoWhenTheNextInvitationIsWritten) {
    QTemporaryDir root;
    const InviteFileFolder folder(root.path());
    const QString old = *folder.write(QStringLiteral("old"), now);
    const QString recent = *folder.write(QStringLiteral("recent"), now);
    // The folder's own time is changed, not the file's, and only after both writes, because
    // creating a file in a folder renews the folder's time. The two folders lie a minute either
    // side of the limit.
    setModified(QFileInfo(old).absolutePath(), now.addSecs(-InviteFileFolder::keptSeconds - 60));
    setModified(QFileInfo(recent).absolutePath(), now.addSecs(-InviteFileFolder::keptSeconds + 60));
    const QString unrelated = root.filePath(QStringLiteral("notes"));
    ASSERT_TRUE(QDir().mkpath(unrelated));
    // A year old, far past the limit, so its age cannot be what spares it.
    setModified(unrelated, now.addYears(-1));

    ASSERT_TRUE(folder.write(QStringLiteral("new"), now));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(recent));
    EXPECT_TRUE(QFileInfo::exists(unrelated)) << "only the invitations' own folders go";
}

TEST(InviteFileFolder, AFolderThatCannotBeMadeGivesNoFile) {
    QTemporaryDir root;
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has.
    const QString blocker = root.filePath(QStringLiteral("file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const InviteFileFolder folder(blocker + QStringLiteral("/invites"));
    EXPECT_EQ(folder.write(QStringLiteral("x"), now), std::nullopt);
}

TEST(InviteFileFolder, TheSessionsRuntimeFolderIsPreferred) {
    QTemporaryDir runtime;
    // Put back at the end. The checks between are EXPECT rather than ASSERT, so a failure does not
    // skip the restoring.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(InviteFileFolder::defaultBase(),
              runtime.path() + QStringLiteral("/com.mavelin.orvo.agenda/invites"));
    // An empty value counts as no runtime folder: the base then lies elsewhere but keeps the same
    // ending.
    qputenv("XDG_RUNTIME_DIR", QByteArray());
    EXPECT_TRUE(InviteFileFolder::defaultBase().endsWith(
        QStringLiteral("/com.mavelin.orvo.agenda/invites")));
    EXPECT_FALSE(InviteFileFolder::defaultBase().startsWith(runtime.path()));
    qputenv("XDG_RUNTIME_DIR", saved);
}

} // namespace
} // namespace orvo::app
