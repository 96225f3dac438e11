#pragma once

#include "RoridoDizi/Events/Coordinates.h"

#include <QPointF>
#include <QRectF>
#include <QSize>

#include <vector>

namespace orvo::app {

// One square picture of the web map's tile grid at a zoom level.
struct MapTile {
    int zoom = 0;
    int x = 0;
    int y = 0;

    friend bool operator==(const MapTile&, const MapTile&) = default;
};

// Where the tiles of a small static map lie: the zoom at which the map's height spans about a
// kilometre around a point, and the few tiles that cover it.
class MapTiles {
public:
    static constexpr int tileSize = 256;
    static constexpr int maximumZoom = 19;

    // The deepest zoom whose `heightPoints` still span at least `metres`.
    static int zoomSpanning(double metres, int heightPoints, double latitude);
    // The point in the world's pixels at that zoom.
    static QPointF worldPixel(core::Coordinates coordinates, int zoom);

    struct Placed {
        MapTile tile;
        QRectF rect; // in the map's own coordinates
    };
    // The tiles a map of `size` centred on the point needs, and where each one is drawn.
    static std::vector<Placed> covering(core::Coordinates centre, int zoom, QSize size);
};

} // namespace orvo::app
