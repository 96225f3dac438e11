#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::app {

// File-system access behind an interface, so that models can be tested without touching
// the user's files. Failures throw `FileError`.
class FileProviding {
public:
    virtual ~FileProviding() = default;

    virtual QUrl temporaryDirectory() const = 0;
    virtual std::optional<QUrl> url(QStandardPaths::StandardLocation directory) const = 0;
    virtual void removeItem(const QUrl& url) = 0;
    virtual void trashItem(const QUrl& url) = 0;
    // Bookmarks name a file so that it can be found again later. Linux grants no per-file
    // access rights, so a bookmark is the file's path and access always succeeds.
    virtual std::optional<QUrl> resolveSecurityScopedUrl(const QByteArray& bookmark, bool& isStale) const = 0;
    virtual QByteArray bookmarkData(const QUrl& url) const = 0;
    virtual bool startAccessingSecurityScopedResource(const QUrl& url) = 0;
    virtual void stopAccessingSecurityScopedResource(const QUrl& url) = 0;
};

class FileProvider final : public FileProviding {
public:
    QUrl temporaryDirectory() const override;
    std::optional<QUrl> url(QStandardPaths::StandardLocation directory) const override;
    void removeItem(const QUrl& url) override;
    void trashItem(const QUrl& url) override;
    std::optional<QUrl> resolveSecurityScopedUrl(const QByteArray& bookmark, bool& isStale) const override;
    QByteArray bookmarkData(const QUrl& url) const override;
    bool startAccessingSecurityScopedResource(const QUrl& url) override;
    void stopAccessingSecurityScopedResource(const QUrl& url) override;
};

} // namespace orvo::app
