#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace orvo::app {

// The side of the anchor a popover opens on.
enum class PopoverEdge { minX = 0, minY = 1, maxX = 2, maxY = 3 };

// Where a panel of `panelSize` goes beside `anchor` on `edge`, `spacing` away, kept on
// `visibleFrame` (all in screen coordinates, y growing downwards). minX puts it left of the
// anchor, minY above, maxX right, maxY below; the other axis centres on the anchor. An empty
// visible frame (no screen) gives no answer.
std::optional<QPointF> relativePosition(const QRectF& anchor, QSizeF panelSize,
                                        const QRectF& visibleFrame, PopoverEdge edge,
                                        qreal spacing);

// The 1×1 anchor a tray click stands for.
QRectF anchorAt(QPointF clickPoint);

} // namespace orvo::app
