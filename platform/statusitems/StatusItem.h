#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

namespace orvo::platform {

// One item in the desktop's tray. Clicks carry the screen point they happened at, so a popover
// can open right there; the item's text is drawn into its image by its owner.
class StatusItem : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Any width; the tray shows it as it is (scaled down only when it is very wide).
    virtual void setImage(const QImage& image) = 0;
    virtual void setToolTip(const QString& text) = 0;
    // A hidden item is gone from the tray, not merely blank.
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;

Q_SIGNALS:
    void leftClick(QPoint screenPoint);
    void rightClick(QPoint screenPoint);
};

} // namespace orvo::platform
