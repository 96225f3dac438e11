/*
 * Turns a logical pixel size into a point-sized font: 16 pixels become 12 points, and sizes below
 * 1 count as 1.
 */
#include "Tivani/MonthGrid/GridFont.h"

#include <algorithm>

namespace orvo::app {

QFont gridFont(double pixelSize, QFont::Weight weight) {
    constexpr double pointsPerLogicalPixel = 72.0 / 96.0;
    QFont font;
    font.setPointSizeF(std::max(1.0, pixelSize) * pointsPerLogicalPixel);
    font.setWeight(weight);
    return font;
}

} // namespace orvo::app
