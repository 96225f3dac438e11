#pragma once

#include "platform/statusitems/ClickPoint.h"
#include "platform/statusitems/StatusItem.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QString>

namespace orvo::platform {

class StatusNotifierItemObject;

// An item published as org.kde.StatusNotifierItem on a bus connection of its own, so that
// each item has its own well-known name, and announced to the tray's watcher (again whenever
// a watcher appears: later than the item at login, anew when the panel restarts, or in place
// of another).
class StatusNotifierStatusItem : public StatusItem {
    Q_OBJECT

public:
    static const QString watcherService;

    StatusNotifierStatusItem(QDBusConnection connection, const QString& id, const QString& iconName,
                             PointerSceneSource scene, QObject* parent = nullptr);
    ~StatusNotifierStatusItem() override;

    void setImage(const QImage& image) override;
    void setToolTip(const QString& text) override;
    void setVisible(bool visible) override;
    bool isVisible() const override { return visible_; }

    QString serviceName() const { return serviceName_; }

private:
    void publish();
    void withdraw();
    void registerWithWatcher();

    QDBusConnection connection_;
    QString serviceName_;
    PointerSceneSource scene_;
    StatusNotifierItemObject* object_;
    QDBusServiceWatcher watcher_;
    bool visible_ = false;
};

} // namespace orvo::platform
