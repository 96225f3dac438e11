/*
 * Declares the object exported on the bus for one tray item: its properties are what the host
 * draws, its slots are what the host calls, and its capitalized signals tell the host to read a
 * property again. The owning item feeds it through the two setters and listens to the lower-case
 * signals for clicks.
 */
#pragma once

#include "platform/statusitems/StatusNotifierTypes.h"

#include <QDBusObjectPath>
#include <QObject>
#include <QString>

namespace orvo::platform {

// What one item shows to the tray host over the bus, and what the host may call on it. Any
// peer on the bus may call these methods; each one only reports a click.
class StatusNotifierItemObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(orvo::platform::StatusNotifierPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyName)
    Q_PROPERTY(orvo::platform::StatusNotifierPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyName)
    Q_PROPERTY(orvo::platform::StatusNotifierPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(orvo::platform::StatusNotifierToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    StatusNotifierItemObject(QString id, QString iconName, QObject* parent = nullptr);

    // Properties, slots and signals are found by name over the bus, so renaming one changes the
    // protocol and not just this class.
    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return id_; }
    // The id doubles as the title, so a host that lists items by title shows the id.
    QString title() const { return id_; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString iconName() const { return iconName_; }
    StatusNotifierPixmaps iconPixmap() const;
    // Shared by the overlay and attention icon names, as the item has neither icon.
    QString emptyName() const { return {}; }
    StatusNotifierPixmaps noPixmaps() const { return {}; }
    StatusNotifierToolTip toolTip() const;
    // False asks the host to call Activate on a main click instead of opening a menu itself.
    bool itemIsMenu() const { return false; }
    // D-Bus has no empty object path, so an item without a menu must still name some path here.
    QDBusObjectPath menu() const { return QDBusObjectPath(QStringLiteral("/NO_DBUSMENU")); }

    // False when the image is the one the host already has.
    bool setPixmap(StatusNotifierPixmap pixmap);
    void setToolTipText(const QString& text);

public Q_SLOTS:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

Q_SIGNALS:
    void NewIcon();
    void NewToolTip();
    void NewTitle();
    void NewStatus(const QString& status);

    // Carries the point as the host sent it; it may be 0,0 or off every screen until
    // resolveClickPoint has dealt with it.
    void activated(QPoint hostPoint);
    void contextMenuRequested(QPoint hostPoint);

private:
    QString id_;
    QString iconName_;
    // Has no pixels until the first setPixmap, and iconPixmap() tells the unset state by that.
    StatusNotifierPixmap pixmap_;
    QString toolTipText_;
};

} // namespace orvo::platform
