/*
 * Computes a panel's top-left corner as the wished position beside or centred on the anchor, then
 * clamps it into the visible frame. The panel is never flipped to the opposite side, so with
 * little room it may cover its anchor.
 */
#include "Tivani/Popover/PopoverPlacement.h"

#include <algorithm>

namespace orvo::app {

std::optional<QPointF> relativePosition(const QRectF& anchor, QSizeF panelSize,
                                        const QRectF& visibleFrame, PopoverEdge edge,
                                        qreal spacing) {
    if (visibleFrame.isEmpty())
        return std::nullopt;
    const QRectF& v = visibleFrame;
    const qreal w = panelSize.width();
    const qreal h = panelSize.height();
    // A panel larger than the screen keeps its top edge on screen (its header stays
    // reachable) and, across, its right edge, where the tray is.
    const qreal centredX = std::min(std::max(anchor.center().x() - w / 2, v.left()), v.right() - w);
    // The outer max wins when the panel is too tall: height 1200 in a frame from 0 to 1000 gives
    // at most -200, then 0.
    const qreal centredY = std::max(std::min(anchor.center().y() - h / 2, v.bottom() - h), v.top());
    switch (edge) {
    case PopoverEdge::minX:
        // With the frame at 0, an anchor at 100, width 300 and spacing 4, -204 becomes 0.
        return QPointF(std::max(v.left(), anchor.left() - w - spacing), centredY);
    case PopoverEdge::minY:
        return QPointF(centredX,
                       std::min(v.bottom() - h, std::max(anchor.top() - spacing - h, v.top())));
    case PopoverEdge::maxX:
        return QPointF(std::min(anchor.right() + spacing, v.right() - w), centredY);
    case PopoverEdge::maxY:
        return QPointF(centredX,
                       std::max(std::min(anchor.bottom() + spacing, v.bottom() - h), v.top()));
    }
    return std::nullopt;
}

QRectF anchorAt(QPointF clickPoint) {
    return QRectF(clickPoint, QSizeF(1, 1));
}

} // namespace orvo::app
