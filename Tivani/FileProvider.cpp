/*
 * Carries out the file interface on Qt's own file classes. Removal, trashing and bookmarking first
 * turn the URL into a path and throw when it is not local, so nothing on disk is touched then;
 * removal and trashing also throw when Qt reports failure. A bookmark is the absolute path in
 * UTF-8, and resolving it reverses that step.
 */
#include "Tivani/FileProviding.h"

#include "platform/foundation/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvo::app {
namespace {

QString localPath(const QUrl& url) {
    if (!url.isLocalFile())
        throw Error(QStringLiteral("Not a local file: %1").arg(url.toDisplayString()));
    return url.toLocalFile();
}

} // namespace

QUrl FileProvider::temporaryDirectory() const {
    return QUrl::fromLocalFile(QDir::tempPath());
}

std::optional<QUrl> FileProvider::url(QStandardPaths::StandardLocation directory) const {
    const QString path = QStandardPaths::writableLocation(directory);
    if (path.isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

void FileProvider::removeItem(const QUrl& url) {
    const QString path = localPath(url);
    const QFileInfo info(path);
    // A link to a directory goes to QFile::remove, so the link goes and the directory it points to
    // keeps its contents.
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively()
                                                           : QFile::remove(path);
    if (!removed)
        throw Error(QStringLiteral("Could not remove %1").arg(path));
}

void FileProvider::trashItem(const QUrl& url) {
    const QString path = localPath(url);
    if (!QFile::moveToTrash(path))
        throw Error(QStringLiteral("Could not move %1 to the trash").arg(path));
}

std::optional<QUrl> FileProvider::resolveSecurityScopedUrl(const QByteArray& bookmark, bool& isStale) const {
    const QString path = QString::fromUtf8(bookmark);
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    // A missing file still yields its URL, marked stale; isStale is written only when a URL is
    // returned.
    isStale = !QFileInfo::exists(path);
    return QUrl::fromLocalFile(path);
}

QByteArray FileProvider::bookmarkData(const QUrl& url) const {
    return QFileInfo(localPath(url)).absoluteFilePath().toUtf8();
}

bool FileProvider::startAccessingSecurityScopedResource(const QUrl& url) {
    return url.isLocalFile();
}

void FileProvider::stopAccessingSecurityScopedResource(const QUrl&) {}

} // namespace orvo::app
