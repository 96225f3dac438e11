/*
 * Renders a rounded rectangle into a pixmap on first request and returns the stored pixmap
 * afterwards, looked up by geometry, pixel ratio and colour.
 */
#include "Tivani/Agenda/RoundedStamps.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvo::app {

// The reference points into the map, so it is good until a later call empties it: draw it at once,
// don't keep it.
const QPixmap& RoundedStamps::of(QRectF shape, double radius, const QColor& colour,
                                 qreal pixelRatio) {
    const Key key{shape.x(), shape.y(),  shape.width(),  shape.height(),
                  radius,    pixelRatio, colour.rgba64()};
    if (const auto found = stamps_.find(key); found != stamps_.end())
        return found->second;
    // Sizes and colours come from a view's cells and calendars: a few dozen at most.
    if (stamps_.size() > 512)
        stamps_.clear();
    // Measured from (0, 0) to the shape's far corner: a shape at x 0.5 with width 10 ends at 10.5
    // and needs 11.
    const QSize size(static_cast<int>(std::ceil(shape.right())),
                     static_cast<int>(std::ceil(shape.bottom())));
    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, colour);
    painter.end();
    return stamps_.emplace(key, std::move(pixmap)).first->second;
}

} // namespace orvo::app
