/*
 * Opens an attachment from a local file or a web address and reports whether that succeeded. A
 * local file must pass the path and type checks before it reaches the opener, and popovers close
 * only after an attachment is accepted.
 */
#include "Tivani/EventDetails/AttachmentOpening.h"

#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/Popover/Popover.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace orvo::app {
namespace {

bool openWithDesktop(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

AttachmentOpening::AttachmentOpening(QString attachmentsFolder, OpenFile openFile)
    : attachmentsFolder_(std::move(attachmentsFolder)),
      openFile_(openFile ? std::move(openFile) : OpenFile(openWithDesktop)) {}

std::optional<QString> AttachmentOpening::openablePath(const QUrl& localUrl) const {
    if (!localUrl.isLocalFile() || attachmentsFolder_.isEmpty())
        return std::nullopt;
    // Resolves symbolic links, and yields an empty path when nothing exists there. Both sides are
    // resolved, so a link inside the folder counts by its target.
    const QString folder = QFileInfo(attachmentsFolder_).canonicalFilePath();
    const QFileInfo file(QFileInfo(localUrl.toLocalFile()).canonicalFilePath());
    const QString path = file.filePath();
    // Canonical paths hold no "..", so a prefix test with the separator is a containment test.
    if (folder.isEmpty() || path.isEmpty() || !path.startsWith(folder + u'/'))
        return std::nullopt;
    if (!file.isFile() || file.isExecutable() ||
        file.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return path;
}

bool AttachmentOpening::open(const core::Attachment& attachment,
                             WorkspaceServiceProviding& workspace) const {
    // A local copy takes precedence; if it is refused, the web address is not tried instead.
    if (attachment.localURL) {
        const std::optional<QString> path = openablePath(*attachment.localURL);
        if (!path)
            return false;
        Popover::closeAll();
        return openFile_(*path);
    }
    if (!attachment.url)
        return false;
    const QString scheme = attachment.url->scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return false;
    Popover::closeAll();
    return workspace.open(*attachment.url);
}

} // namespace orvo::app
