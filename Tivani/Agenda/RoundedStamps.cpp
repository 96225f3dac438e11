#include "Tivani/Agenda/RoundedStamps.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvo::app {

const QPixmap& RoundedStamps::of(QRectF shape, double radius, const QColor& colour,
                                 qreal pixelRatio) {
    const QString key = QString::number(shape.x()) + u',' + QString::number(shape.y()) + u',' +
                        QString::number(shape.width()) + u'x' + QString::number(shape.height()) +
                        u'r' + QString::number(radius) + u'@' + QString::number(pixelRatio) + u'#' +
                        QString::number(colour.rgba64(), 16);
    if (const auto found = stamps_.constFind(key); found != stamps_.constEnd())
        return *found;
    // Sizes and colours come from a view's cells and calendars: a few dozen at most.
    if (stamps_.size() > 512)
        stamps_.clear();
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
    return *stamps_.insert(key, pixmap);
}

} // namespace orvo::app
