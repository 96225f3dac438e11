/*
 * Shows a static map and reports clicks on it. loadTiles() works without a widget; its result goes
 * to setTiles() together with the width it was loaded for, which schedules a repaint. paintEvent()
 * then layers background, tiles, pin and credit, so until tiles are set only the plain background
 * lies behind the pin.
 */
#include "Tivani/EventDetails/MapView.h"

#include "Tivani/EventDetails/MapTileProvider.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace orvo::app {

MapView::MapView(core::Coordinates centre, std::function<void()> clicked, QWidget* parent)
    : QWidget(parent), centre_(centre), clicked_(std::move(clicked)) {
    setFixedHeight(height);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("© OpenStreetMap contributors"));
}

// The provider is held by reference across every wait, so it must outlive the task. Tiles are
// fetched one after another.
QCoro::Task<std::vector<std::pair<QRectF, QImage>>>
MapView::loadTiles(MapTileProviding& provider, core::Coordinates centre, int width) {
    const int zoom = MapTiles::zoomSpanning(spanMetres, height, centre.latitude);
    std::vector<std::pair<QRectF, QImage>> loaded;
    for (const MapTiles::Placed& placed :
         MapTiles::covering(centre, zoom, QSize(std::max(width, 1), height))) {
        QCoro::Task<std::optional<QImage>> fetching = provider.tile(placed.tile);
        std::optional<QImage> image = co_await std::move(fetching);
        // One missing tile discards the whole map, so a caller gets either full cover or an empty
        // list.
        if (!image)
            co_return std::vector<std::pair<QRectF, QImage>>{};
        loaded.emplace_back(placed.rect, std::move(*image));
    }
    co_return loaded;
}

void MapView::setTiles(std::vector<std::pair<QRectF, QImage>> tiles, int loadedWidth) {
    tiles_ = std::move(tiles);
    loadedWidth_ = loadedWidth;
    update();
}

QSize MapView::sizeHint() const {
    return {250, height};
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 6, 6);
    // The clip stays in force for everything painted below, so tiles and credit box also get the
    // rounded corners.
    painter.setClipPath(rounded);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    // Tiles were placed for the width they were loaded at; keep the point in the middle.
    const QPointF shift((width() - loadedWidth_) / 2.0, 0);
    // With tiles loaded at width 250 and a view now 290 wide, the shift is 20, moving the point
    // from 125 to 145, the new middle.
    for (const auto& [where, image] : tiles_)
        painter.drawImage(where.translated(shift), image);

    const QPixmap pin =
        kit::OrvoSymbols::pixmap(QStringLiteral("mappin.circle.fill"), QSize(30, 30),
                                 QColor(0xFF, 0x3B, 0x30), devicePixelRatioF());
    // The disc, 26 across, shows white through the transparent parts of the 30-wide pin.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF middle(width() / 2.0, height / 2.0);
    painter.drawEllipse(middle, 13, 13);
    painter.drawPixmap(QPointF(middle.x() - 15, middle.y() - 15), pin);

    QFont small = font();
    small.setPointSizeF(8);
    painter.setFont(small);
    const QString credit = QStringLiteral("© OpenStreetMap contributors");
    const QRectF box =
        painter.boundingRect(QRectF(rect()), Qt::AlignRight | Qt::AlignBottom, credit)
            .adjusted(-3, -1, 0, 0);
    painter.fillRect(box, QColor(255, 255, 255, 200));
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(box, Qt::AlignCenter, credit);
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the view cancels the click. The callback may be empty, and calling an
    // empty std::function would throw.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        clicked_)
        clicked_();
}

} // namespace orvo::app
