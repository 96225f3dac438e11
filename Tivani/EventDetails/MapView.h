#pragma once

#include "Tivani/EventDetails/MapTiles.h"

#include <QCoroTask>
#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

namespace orvo::app {

class MapTileProviding;

// A small static map around a point: the tiles that cover it, the map's credit line and our
// own pin. A click opens the point elsewhere.
class MapView : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 150;
    static constexpr double spanMetres = 1000;

    MapView(core::Coordinates centre, std::function<void()> clicked, QWidget* parent = nullptr);

    // Fetches the tiles for a map `width` wide; false when none arrived (then no map is shown).
    // The view must outlive the call, or be guarded by the caller.
    static QCoro::Task<std::vector<std::pair<QRectF, QImage>>>
    loadTiles(MapTileProviding& provider, core::Coordinates centre, int width);
    void setTiles(std::vector<std::pair<QRectF, QImage>> tiles, int loadedWidth);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    core::Coordinates centre_;
    std::function<void()> clicked_;
    std::vector<std::pair<QRectF, QImage>> tiles_;
    int loadedWidth_ = 0;
};

} // namespace orvo::app
