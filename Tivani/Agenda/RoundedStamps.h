#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>

#include <map>
#include <tuple>

namespace orvo::app {

// Smoothed rounded rectangles filled with a colour, each drawn once per shape, colour and
// pixel ratio and then copied. The painted views draw hundreds of the same few backgrounds,
// bars and dots; copying one is a fraction of filling a smoothed path, which the raster engine
// also hands to its thread pool once it spans more than a few dozen rows.
class RoundedStamps {
public:
    // `shape` lies inside the pixmap, which is meant to be drawn at whole pixels.
    const QPixmap& of(QRectF shape, double radius, const QColor& colour, qreal pixelRatio);

private:
    // Shape, radius, pixel ratio and colour: numbers, so a lookup formats nothing.
    using Key = std::tuple<double, double, double, double, double, qreal, quint64>;
    std::map<Key, QPixmap> stamps_;
};

} // namespace orvo::app
