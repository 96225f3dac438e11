/*
 * Paints parts of a row onto the caller's painter: a background clipped to rounded corners, a
 * filled or outlined bar, and a progress line with a ball. The functions keep no state and do not
 * call each other. Each one saves the painter before changing it and restores it after, so clip,
 * pen, brush and hints do not leak into the next drawing.
 */
#include "Tivani/EventList/RowPainting.h"

#include "Tivani/EventDetails/SystemColors.h"

#include <QPainterPath>

namespace orvo::app {

bool RowPainting::isDark(const QPalette& palette) {
    // Lightness runs from 0 to 255, so 127 counts as dark and 128 does not.
    return palette.color(QPalette::Window).lightness() < 128;
}

void RowPainting::paintBackground(QPainter& painter, const QRectF& rect, qreal radius,
                                  const EventBackground& background, const QPalette& palette) {
    if (background.kind() == EventBackground::Kind::clear)
        return;
    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.setClipPath(shape);
    if (background.kind() == EventBackground::Kind::color) {
        painter.fillRect(rect, background.colorValue().resolved(palette));
    } else {
        QColor stripe = SystemColors::gray();
        stripe.setAlphaF(0.25f);
        painter.setPen(QPen(stripe, 2.5));
        painter.setRenderHint(QPainter::Antialiasing);
        constexpr qreal kPeriod = 5.0;
        // Each stripe rises to the right by the full height, so the first starts one height left
        // of the rectangle to cover the top left corner. With left 0, right 100 and height 40, x
        // runs from -40 to 95, and the clip cuts the overhang.
        for (qreal x = rect.left() - rect.height(); x < rect.right(); x += kPeriod)
            painter.drawLine(QPointF(x, rect.bottom()), QPointF(x + rect.height(), rect.top()));
    }
    painter.restore();
}

void RowPainting::paintBar(QPainter& painter, const QRectF& rect, EventBarStyle style,
                           const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (style == EventBarStyle::filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(rect, 2, 2);
    } else {
        painter.setPen(QPen(color, 1));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the half-unit inset keeps the outline inside the
        // rectangle.
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
    painter.restore();
}

void RowPainting::paintProgress(QPainter& painter, const QRectF& row, qreal y,
                                const QPalette& palette) {
    constexpr qreal kBall = 8;
    const QColor red = SystemColors::red();
    const QColor rim = palette.color(QPalette::Window);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The ball's top is at y, not its centre: with y 20 the middle is 24 and the line spans 22.75
    // to 25.25.
    const qreal middle = y + kBall / 2;
    painter.setPen(QPen(rim, 0.5));
    painter.setBrush(red);
    painter.drawRect(QRectF(row.left(), middle - 1.25, row.width(), 2.5));
    painter.drawEllipse(QRectF(row.left(), y, kBall, kBall));
    painter.restore();
}

} // namespace orvo::app
