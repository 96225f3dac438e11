#pragma once

#include <QPainterPath>
#include <QRectF>

namespace orvo::kit {

// The two outlines the mascot needs beyond circles and capsules.
class OrvitoShapes {
public:
    OrvitoShapes() = delete;

    // A smiling closed eye: an arch from the two lower corners whose top touches the top edge.
    static QPainterPath eyeArc(const QRectF& rect);
    // Apex at the top middle, base along the bottom edge.
    static QPainterPath triangle(const QRectF& rect);
};

} // namespace orvo::kit
