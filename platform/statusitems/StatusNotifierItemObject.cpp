/*
 * Keeps the icon and tool tip that a tray host reads as properties, and turns the host's method
 * calls into Qt signals for the owning item. A setter stores the new value before it emits the
 * change signal, so a host that reads the property in answer gets the new one; an unchanged value
 * emits nothing.
 */
#include "platform/statusitems/StatusNotifierItemObject.h"

#include <utility>

namespace orvo::platform {

StatusNotifierItemObject::StatusNotifierItemObject(QString id, QString iconName, QObject* parent)
    : QObject(parent), id_(std::move(id)), iconName_(std::move(iconName)) {}

// Before the first image this is an empty list, not a list with one pixmap of size zero.
StatusNotifierPixmaps StatusNotifierItemObject::iconPixmap() const {
    if (pixmap_.pixels.isEmpty())
        return {};
    return {pixmap_};
}

// The text travels as the title; the body stays empty.
StatusNotifierToolTip StatusNotifierItemObject::toolTip() const {
    return {QString(), {}, toolTipText_, QString()};
}

bool StatusNotifierItemObject::setPixmap(StatusNotifierPixmap pixmap) {
    if (pixmap == pixmap_)
        return false;
    pixmap_ = std::move(pixmap);
    Q_EMIT NewIcon();
    return true;
}

void StatusNotifierItemObject::setToolTipText(const QString& text) {
    if (text == toolTipText_)
        return;
    toolTipText_ = text;
    Q_EMIT NewToolTip();
}

void StatusNotifierItemObject::Activate(int x, int y) {
    Q_EMIT activated(QPoint(x, y));
}

// The item offers nothing for the middle button.
void StatusNotifierItemObject::SecondaryActivate(int, int) {}

void StatusNotifierItemObject::ContextMenu(int x, int y) {
    Q_EMIT contextMenuRequested(QPoint(x, y));
}

void StatusNotifierItemObject::Scroll(int, const QString&) {}

} // namespace orvo::platform
