#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

// Small helpers the agenda window's painted views share.
namespace orvo::app::AgendaPainting {

// The font at a size in pixels and a weight: the views lay out in logical pixels.
inline QFont pixelFont(QFont font, int size, QFont::Weight weight) {
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

// The colour with its own opacity scaled by `alpha`.
inline QColor withAlpha(QColor color, float alpha) {
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}
inline QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(static_cast<double>(color.alphaF()) * alpha));
    return color;
}

// Fills a rectangle in bands of a few rows. The raster engine hands a fill of more than about
// sixty spans to its thread pool, and for a strip or a cell the hand-off costs many times the
// fill; the views draw hundreds or thousands of them. A smoothed fill with fractional edges
// makes up to three spans a row, so a band stays below that at sixteen rows.
// Bands meet on whole pixels, so a smoothed fill shows no seam where they join.
inline void fillInBands(QPainter& painter, const QRectF& rect, const QColor& colour) {
    constexpr double band = 16;
    for (double top = rect.top(); top < rect.bottom();) {
        const double bottom = std::min(rect.bottom(), std::floor(top) + band);
        painter.fillRect(QRectF(rect.left(), top, rect.width(), bottom - top), colour);
        top = bottom;
    }
}

} // namespace orvo::app::AgendaPainting
