#pragma once

#include "platform/statusitems/ClickPoint.h"
#include "platform/statusitems/StatusItem.h"

#include <QSystemTrayIcon>

namespace orvo::platform {

// An item for desktops without a tray watcher on the bus. The tray tells no click position,
// so a click stands where the pointer is.
class TrayIconStatusItem : public StatusItem {
    Q_OBJECT

public:
    explicit TrayIconStatusItem(PointerSceneSource scene, QObject* parent = nullptr);

    void setImage(const QImage& image) override;
    void setToolTip(const QString& text) override;
    void setVisible(bool visible) override;
    bool isVisible() const override { return icon_.isVisible(); }

    // The tray's report of a click, as QSystemTrayIcon delivers it.
    void handleActivation(QSystemTrayIcon::ActivationReason reason);

private:
    PointerSceneSource scene_;
    QSystemTrayIcon icon_;
    QImage image_;
};

} // namespace orvo::platform
