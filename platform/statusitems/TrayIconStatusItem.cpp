/*
 * Shows an item through QSystemTrayIcon and reports its clicks at the pointer's position. Images
 * are narrowed to the same greatest width as on the bus, and an image equal to the last one is not
 * set again.
 */
#include "platform/statusitems/TrayIconStatusItem.h"

#include "platform/statusitems/StatusNotifierTypes.h"

#include <QIcon>
#include <QPixmap>

#include <utility>

namespace orvo::platform {

TrayIconStatusItem::TrayIconStatusItem(PointerSceneSource scene, QObject* parent)
    : StatusItem(parent), scene_(std::move(scene)) {
    connect(&icon_, &QSystemTrayIcon::activated, this, &TrayIconStatusItem::handleActivation);
}

void TrayIconStatusItem::setImage(const QImage& image) {
    const QImage fitted =
        image.width() > maximumStatusImageWidth
            ? image.scaledToWidth(maximumStatusImageWidth, Qt::SmoothTransformation)
            : image;
    // The stored image is the narrowed one, so the comparison must use the narrowed form too.
    if (fitted == image_)
        return;
    image_ = fitted;
    icon_.setIcon(QIcon(QPixmap::fromImage(image_)));
}

void TrayIconStatusItem::setToolTip(const QString& text) {
    icon_.setToolTip(text);
}

void TrayIconStatusItem::setVisible(bool visible) {
    icon_.setVisible(visible);
}

void TrayIconStatusItem::handleActivation(QSystemTrayIcon::ActivationReason reason) {
    // The null point makes resolveClickPoint fall back to the pointer.
    const QPoint point = resolveClickPoint(QPoint(), scene_());
    // Other reasons, such as a double or middle click, emit nothing.
    if (reason == QSystemTrayIcon::Trigger)
        Q_EMIT leftClick(point);
    else if (reason == QSystemTrayIcon::Context)
        Q_EMIT rightClick(point);
}

} // namespace orvo::platform
