/*
 * Hangs a frameless popup beside its anchor and shapes it as a rounded card with an arrow.
 * Placement picks the side and the arrow's height, which set the layout margins and the outline;
 * both the window mask and the painting are built from that one outline.
 */
#include "Tivani/EditorSections/AnchoredPopover.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo::app {

AnchoredPopover::AnchoredPopover(QWidget* content, QWidget* anchor)
    : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint), anchor_(anchor) {
    // Deletes itself, and the content it was handed, once closed; openers hold it guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    // Keeps the window at the layout's size hint, so it resizes with its content.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);
    setArrow(ArrowSide::leading, 0);
}

void AnchoredPopover::showBesideAnchor() {
    adjustSize();
    if (anchor_) {
        const QRect anchor(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
        const QSize size = sizeHint();
        auto side = ArrowSide::leading;
        QPoint topLeft(anchor.right() + gap, anchor.center().y() - size.height() / 2);
        if (const QScreen* screen = anchor_->screen()) {
            const QRect area = screen->availableGeometry();
            // With a screen ending at x 1919, a popover 300 wide and an anchor 100 wide at 1700,
            // the first choice is 1799 + 2 = 1801 and would reach 2101, so it moves to 1700 - 2 -
            // 300 = 1398.
            if (topLeft.x() + size.width() > area.right()) {
                topLeft.setX(anchor.left() - gap - size.width());
                side = ArrowSide::trailing;
            }
            // The inner max keeps the upper bound from falling below the lower, which std::clamp
            // does not allow; a popover wider than the screen starts at its left edge.
            topLeft.setX(std::clamp(topLeft.x(), area.left(),
                                    std::max(area.left(), area.right() - size.width())));
            topLeft.setY(std::clamp(topLeft.y(), area.top(),
                                    std::max(area.top(), area.bottom() - size.height())));
        }
        // Measured after the clamping, so the arrow still aims at the anchor's middle when the
        // popover had to shift up or down.
        setArrow(side, anchor.center().y() - topLeft.y());
        move(topLeft);
    }
    show();
}

void AnchoredPopover::setArrow(ArrowSide side, int tipY) {
    side_ = side;
    tipY_ = tipY;
    const int leading = side == ArrowSide::leading ? arrowDepth : 0;
    // The side margins are 9 and 1 or 1 and 9, always 10 together, so the size measured before the
    // side was chosen remains right. The single pixel leaves room for the edge line.
    layout()->setContentsMargins(1 + leading, 1, 1 + arrowDepth - leading, 1);
    updateMask();
    update();
}

QPainterPath AnchoredPopover::outline(const QRectF& bounds) const {
    const bool leading = side_ == ArrowSide::leading;
    const QRectF card = bounds.adjusted(leading ? arrowDepth : 0, 0, leading ? 0 : -arrowDepth, 0);
    QPainterPath path;
    path.addRoundedRect(card, radius, radius);
    // The arrow stays clear of the rounded corners.
    const double lowest = radius + arrowHalfWidth;
    const double tip = std::clamp<double>(tipY_, lowest, std::max(lowest, card.height() - lowest));
    // One pixel inside the card, so that the two shapes overlap and unite into one outline.
    const double base = leading ? card.left() + 1 : card.right() - 1;
    const double point = leading ? bounds.left() : bounds.right();
    QPainterPath arrow;
    arrow.moveTo(base, tip - arrowHalfWidth);
    arrow.lineTo(point, tip);
    arrow.lineTo(base, tip + arrowHalfWidth);
    arrow.closeSubpath();
    return path.united(arrow);
}

void AnchoredPopover::updateMask() {
    setMask(QRegion(outline(QRectF(rect())).toFillPolygon().toPolygon()));
}

void AnchoredPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the one-pixel edge line falls on whole pixels and inside the window.
    const QPainterPath shape = outline(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.fillPath(shape, palette().color(QPalette::Window));
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.25f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(shape);
}

void AnchoredPopover::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The content grows and shrinks with what it shows.
    updateMask();
}

void AnchoredPopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

} // namespace orvo::app
