/*
 * Makes the blank images and the fonts for tray drawing, with both tied to one scale in which a
 * point is one unit of the image.
 */
#include "Tivani/StatusItems/StatusItemCanvas.h"

#include <QGuiApplication>

namespace orvo::app::StatusItemCanvas {

namespace {

constexpr double inchesPerMeter = 1.0 / 0.0254;
constexpr double pointsPerInch = 72.0;

} // namespace

QImage makeImage(QSizeF size, double pixelRatio) {
    // A zero or negative ratio counts as one pixel a point.
    const double ratio = pixelRatio > 0 ? pixelRatio : 1.0;
    // Rounding up keeps fractional sizes whole: 10.2 points at ratio 2 give 21 pixels. An empty
    // size still gives one pixel.
    const QSize pixels(std::max(1, int(std::ceil(size.width() * ratio))),
                       std::max(1, int(std::ceil(size.height() * ratio))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // 72 / 0.0254 is about 2834.6, stored as 2835.
    const int dotsPerMeter = int(std::lround(pointsPerInch * inchesPerMeter));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    return image;
}

QFont systemFont(double pointSize, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

} // namespace orvo::app::StatusItemCanvas
