/*
 * Shows a drawing and turns mouse input into signals for the owner to act on. A left press is
 * remembered, and then either a long enough move or the release uses it up, so one press leads to
 * a move request or to a click, not both. The same drawing feeds painting, hit testing, the size
 * hint and the accessible items, so setDrawing refreshes all of them together.
 */
#include "widget/WidgetSurface.h"

#include "widget/WidgetPainter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orvo::widget {

WidgetSurface::WidgetSurface(QWidget* parent) : QWidget(parent), kit::PaintedItemSource(this) {
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events arrive only while a button is held, which is all that dragging
    // needs.
    setMouseTracking(false);
}

void WidgetSurface::setDrawing(WidgetDrawing drawing) {
    // Compared before the move below, which replaces the old drawing and its size.
    const bool resized = drawing.size != drawing_.size;
    drawing_ = std::move(drawing);
    setAccessibleDescription(drawing_.texts().join(u'\n'));
    if (resized) {
        setFixedSize(drawing_.size.toSize());
        updateGeometry();
    }
    // Sent for each new drawing, even of equal size, because its rows and links may differ.
    itemsChanged();
    update();
}

// Rows come first, then links. Rectangles are widened to whole pixels so that no fractional edge
// is cut off.
std::vector<kit::PaintedItem> WidgetSurface::paintedItems() {
    std::vector<kit::PaintedItem> items;
    for (const DrawnRow& row : drawing_.rows) {
        kit::PaintedItem item;
        item.rect = row.rect.toAlignedRect();
        item.name = row.name;
        item.description = row.description;
        item.press = [this] { Q_EMIT agendaRequested(); };
        items.push_back(std::move(item));
    }
    for (const LinkArea& link : drawing_.links) {
        kit::PaintedItem item;
        item.rect = link.rect.toAlignedRect();
        item.role = QAccessible::Link;
        item.name = link.accessibleName;
        // The address is copied into the callback, so the item still works after the drawing has
        // been replaced.
        item.press = [this, url = link.url] { Q_EMIT linkActivated(url); };
        items.push_back(std::move(item));
    }
    return items;
}

void WidgetSurface::setRounded(bool rounded) {
    rounded_ = rounded;
    update();
}

QSize WidgetSurface::sizeHint() const {
    return drawing_.size.toSize();
}

void WidgetSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    WidgetPainter::paint(painter, drawing_, rounded_);
}

void WidgetSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->position().toPoint();
    event->accept();
}

void WidgetSurface::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Horizontal and vertical distance are added: with a start distance of 10, moving 6 across and
    // 5 down makes 11 and counts as a drag.
    if ((event->position().toPoint() - *pressedAt_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    // Forgetting the press makes the coming release do nothing and keeps further moves from asking
    // again.
    pressedAt_.reset();
    Q_EMIT moveRequested(event->globalPosition().toPoint());
}

void WidgetSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedAt_)
        return;
    pressedAt_.reset();
    // The place of the release decides, not that of the press.
    if (const LinkArea* link = drawing_.linkAt(event->position()))
        Q_EMIT linkActivated(link->url);
    else
        Q_EMIT agendaRequested();
}

void WidgetSurface::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT menuRequested(event->globalPos());
}

} // namespace orvo::widget
