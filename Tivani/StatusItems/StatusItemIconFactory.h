#pragma once

#include "Tivani/StatusItems/StatusItemIconStyle.h"

#include "RoridoDizi/Events/DateProviding.h"

#include <QImage>
#include <QRectF>

namespace orvo::app {

// Draws the date item's calendar icon as a mask: every drawn pixel is opaque, its colour is
// chosen where the mask is painted for the tray.
class StatusItemIconFactory {
public:
    StatusItemIconFactory() = delete;

    struct Measures {
        QRectF base;         // the drawing's own rectangle, (0, 0, size + 2, size)
        double headerHeight; // textScaling × 3
        double insetX;       // the day-of-week style's margin on either side
    };

    static Measures measures(double size, double textScaling);

    // `size` is the icon's height in points; the image is drawn for `pixelRatio` pixels a point.
    static QImage icon(double size, StatusItemIconStyle style, double textScaling,
                       const core::DateProviding& dateProvider, double pixelRatio = 1.0);

    static constexpr double cornerRadius = 2.5;
    static constexpr double borderWidth = 2.0;
};

} // namespace orvo::app
