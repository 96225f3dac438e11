#pragma once

#include <QFont>
#include <QImage>
#include <QSizeF>

#include <cmath>

namespace orvo::app {

// Tray images are laid out in points, as the tray measures them; the pixel ratio only sets
// how finely they are drawn.
namespace StatusItemCanvas {

// The value doubled, rounded half away from zero, halved: the sizes tray images use.
inline double roundedToHalfPoint(double value) {
    return std::round(value * 2.0) / 2.0;
}

// A transparent image of `size` points at `pixelRatio` pixels a point. Its resolution is 72
// dots an inch, so a font's point size is its height in the image's points.
QImage makeImage(QSizeF size, double pixelRatio);

// The application's font at `pointSize` in the given weight.
QFont systemFont(double pointSize, QFont::Weight weight);

// The image's size in points.
inline QSizeF pointSize(const QImage& image) {
    return image.deviceIndependentSize();
}

} // namespace StatusItemCanvas

} // namespace orvo::app
