#pragma once

#include "Tivani/EventList/EventBackground.h"
#include "Tivani/EventList/EventBarStyle.h"

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRectF>

#include <optional>

namespace orvo::app {

// What the event list paints itself: row backgrounds, colour bars, the progress line and the
// section lines, all resolved in the palette they are painted with.
class RowPainting {
public:
    RowPainting() = delete;

    static bool isDark(const QPalette& palette);
    // The pending look: grey diagonal stripes at a quarter opacity.
    static void paintBackground(QPainter& painter, const QRectF& rect, qreal radius,
                                const EventBackground& background, const QPalette& palette);
    static void paintBar(QPainter& painter, const QRectF& rect, EventBarStyle style,
                         const QColor& color);
    // The red line across a running row at `y`, with a ball at its left end.
    static void paintProgress(QPainter& painter, const QRectF& row, qreal y,
                              const QPalette& palette);
};

} // namespace orvo::app
