/*
 * Checks the identity provider and the file provider, the latter against real files in temporary
 * folders that are deleted when each test ends. A bookmark is made from a file's URL and later
 * resolved back, with a flag telling whether it has gone stale.
 */
#include "Tivani/FileProviding.h"
#include "Tivani/IDProviding.h"

#include "platform/foundation/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace orvo::app;

namespace {

TEST(UUIDProvider, EveryCallGivesANewIdentity) {
    UUIDProvider provider;
    std::set<QString> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(provider.next().toString());
    // A set drops duplicates, so one repeated identity would leave fewer than 100 entries.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(FileProvider, RemovesFilesAndFolders) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath(QStringLiteral("folder/inner"));
    QFile file(root.filePath(QStringLiteral("folder/inner/a.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    FileProvider provider;
    // The folder still holds a subfolder with a file, so removal has to be recursive.
    provider.removeItem(QUrl::fromLocalFile(root.filePath(QStringLiteral("folder"))));
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("folder"))));
    EXPECT_THROW(provider.removeItem(QUrl::fromLocalFile(root.filePath(QStringLiteral("missing")))),
                 orvo::Error);
    EXPECT_THROW(provider.removeItem(QUrl(QStringLiteral("https://example.com/a"))), orvo::Error);
}

TEST(FileProvider, BookmarksResolveToTheSamePath) {
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("notes.ics"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    FileProvider provider;
    const QByteArray bookmark = provider.bookmarkData(QUrl::fromLocalFile(path));
    // Starts as true so that the later false can only have been written by the call.
    bool stale = true;
    EXPECT_EQ(provider.resolveSecurityScopedUrl(bookmark, stale), QUrl::fromLocalFile(path));
    EXPECT_FALSE(stale);

    QFile::remove(path);
    // A deleted file still resolves to a URL; only the flag tells that the target is gone. A
    // bookmark holding a relative path gives no URL at all.
    EXPECT_TRUE(provider.resolveSecurityScopedUrl(bookmark, stale));
    EXPECT_TRUE(stale);
    EXPECT_FALSE(provider.resolveSecurityScopedUrl(QByteArray("relative/path"), stale));
}

} // namespace
