#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

namespace orvo::platform {

// One image of an item as the tray protocol carries it: ARGB32 pixels in network byte order.
struct StatusNotifierPixmap {
    int width = 0;
    int height = 0;
    QByteArray pixels;

    friend bool operator==(const StatusNotifierPixmap&, const StatusNotifierPixmap&) = default;
};

using StatusNotifierPixmaps = QList<StatusNotifierPixmap>;

// The item's tool tip: icon name, icon images, title and body.
struct StatusNotifierToolTip {
    QString iconName;
    StatusNotifierPixmaps iconPixmaps;
    QString title;
    QString text;
};

// Widest image the item sends; hosts show tray images a few dozen pixels wide, and a huge one
// would only cost bus traffic.
inline constexpr int maximumStatusImageWidth = 512;

// The image in the protocol's form, scaled down to the widest allowed when it is wider.
StatusNotifierPixmap statusNotifierPixmap(const QImage& image);

// Registers the types above with Qt's D-Bus marshalling; safe to call more than once.
void registerStatusNotifierTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip);

} // namespace orvo::platform

Q_DECLARE_METATYPE(orvo::platform::StatusNotifierPixmap)
Q_DECLARE_METATYPE(orvo::platform::StatusNotifierToolTip)
