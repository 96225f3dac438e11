/*
 * Finds desktop entries by application identifier, loads their icons and starts them. locate
 * checks the identifier before it becomes part of a file name, reads the file with a size limit
 * and leaves the judgement of its contents to OrvoDesktopEntry::parse. The other two steps work
 * from the entry alone.
 */
#include "OrvoKit/Desktop/OrvoDesktopApplicationDirectory.h"

#include "platform/files/ReadWholeFile.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVariantMap>

namespace orvo::kit {

std::optional<OrvoDesktopEntry>
OrvoDesktopApplicationDirectory::locate(const QString& applicationId) const {
    if (!isValidApplicationId(applicationId))
        return std::nullopt;
    // The first match in Qt's folder order is taken, so a user's own entry hides a system one of
    // the same name. If it fails to parse, the search does not go on.
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                applicationId + QStringLiteral(".desktop"));
    if (path.isEmpty())
        return std::nullopt;
    // Entries that sandboxed applications export are links into their installation.
    const auto file = platform::files::readWholeFile(path, OrvoDesktopEntry::maxFileSize, nullptr,
                                                     platform::files::Links::follow);
    if (!file)
        return std::nullopt;
    return OrvoDesktopEntry::parse(file->contents, QUrl::fromLocalFile(path));
}

QIcon OrvoDesktopApplicationDirectory::icon(const OrvoDesktopEntry& entry) const {
    if (entry.icon.isEmpty())
        return {};
    if (QFileInfo(entry.icon).isAbsolute())
        // An icon named by an entry could be a named pipe, whose reading would never end.
        return QFileInfo(entry.icon).isFile() ? QIcon(entry.icon) : QIcon();
    // Anything but an absolute path is looked up as a name in the icon theme.
    return QIcon::fromTheme(entry.icon);
}

bool OrvoDesktopApplicationDirectory::open(const OrvoDesktopEntry& entry) {
    const QString desktopId = entry.desktopId();
    // The identifier becomes both service name and object path, so one that fails the check is
    // started through gio instead.
    if (entry.dbusActivatable && isValidApplicationId(desktopId)) {
        QDBusMessage activate = QDBusMessage::createMethodCall(
            desktopId, objectPath(desktopId), QStringLiteral("org.freedesktop.Application"),
            QStringLiteral("Activate"));
        activate << QVariantMap();
        // send does not wait for a reply: true means the message was queued, not that the
        // application started.
        return QDBusConnection::sessionBus().send(activate);
    }
    return QProcess::startDetached(QStringLiteral("gio"),
                                   {QStringLiteral("launch"), entry.fileUrl.toLocalFile()});
}

QString OrvoDesktopApplicationDirectory::objectPath(const QString& desktopId) {
    // Object paths allow no hyphen, so "org.example.my-app" becomes "/org/example/my_app".
    QString path = QStringLiteral("/") + desktopId;
    path.replace(u'.', u'/');
    path.replace(u'-', u'_');
    return path;
}

// At least one dot is needed, with a name on each side: "org.example" passes, "editor" and
// "org..example" do not.
bool OrvoDesktopApplicationDirectory::isValidApplicationId(const QString& applicationId) {
    // Reverse-domain names only: no path separators, no leading dot, nothing to expand.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)+$"));
    return applicationId.size() <= 255 && valid.match(applicationId).hasMatch();
}

} // namespace orvo::kit
