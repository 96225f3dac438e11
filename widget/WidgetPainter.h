#pragma once

#include "widget/WidgetDrawing.h"

class QPainter;

namespace orvo::widget {

// Paints a WidgetDrawing as it was laid out: the rounded surface, then each item in order.
class WidgetPainter {
public:
    WidgetPainter() = delete;

    static constexpr qreal cornerRadius = 18;

    // `rounded`: a translucent window shows rounded corners; an opaque one (no compositor)
    // fills its square.
    static void paint(QPainter& painter, const WidgetDrawing& drawing, bool rounded = true);
};

} // namespace orvo::widget
