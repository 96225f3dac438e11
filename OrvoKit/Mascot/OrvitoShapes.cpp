/*
 * Builds outlines fitted to a given rectangle: an open arch to be stroked and a closed triangle to
 * be filled.
 */
#include "OrvoKit/Mascot/OrvitoShapes.h"

namespace orvo::kit {

QPainterPath OrvitoShapes::eyeArc(const QRectF& rect) {
    QPainterPath path;
    path.moveTo(rect.left(), rect.bottom());
    // A quadratic curve rises halfway to its control point, so one two heights above the base
    // makes the arch just touch the rectangle's top.
    path.quadTo(QPointF(rect.center().x(), rect.top() - rect.height()),
                QPointF(rect.right(), rect.bottom()));
    return path;
}

QPainterPath OrvitoShapes::triangle(const QRectF& rect) {
    QPainterPath path;
    path.moveTo(rect.center().x(), rect.top());
    path.lineTo(rect.right(), rect.bottom());
    path.lineTo(rect.left(), rect.bottom());
    path.closeSubpath();
    return path;
}

} // namespace orvo::kit
