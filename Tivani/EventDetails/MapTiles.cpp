/*
 * Does the Web Mercator arithmetic for a small static map. A caller first picks a zoom with
 * zoomSpanning(), then passes it to covering(), which projects the centre with worldPixel() and
 * lists the tiles under the map's rectangle.
 */
#include "Tivani/EventDetails/MapTiles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::app {
namespace {

// Metres per pixel at zoom 0 on the equator, for 256-pixel tiles.
constexpr double equatorMetresPerPixel = 156'543.033'928;

} // namespace

int MapTiles::zoomSpanning(double metres, int heightPoints, double latitude) {
    const double wanted = metres / std::max(heightPoints, 1);
    // A pixel covers less ground away from the equator; the clamp keeps the cosine above zero.
    const double atZero = equatorMetresPerPixel *
                          std::cos(std::clamp(latitude, -85.0, 85.0) * std::numbers::pi / 180);
    // For 1000 m over 150 points at the equator, log2(156543 / 6.67) is about 14.5. Rounding down
    // gives zoom 14, which spans about 1433 m; zoom 15 would span only 717 m.
    const int zoom = static_cast<int>(std::floor(std::log2(atZero / wanted)));
    return std::clamp(zoom, 0, maximumZoom);
}

QPointF MapTiles::worldPixel(core::Coordinates coordinates, int zoom) {
    const double scale = tileSize * std::ldexp(1.0, zoom);
    // Past this latitude the projection leaves the square world, and it grows without bound
    // towards the poles.
    const double latitude = std::clamp(coordinates.latitude, -85.05112878, 85.05112878);
    const double radians = latitude * std::numbers::pi / 180;
    const double x = (std::clamp(coordinates.longitude, -180.0, 180.0) + 180) / 360 * scale;
    const double y =
        (1 - std::log(std::tan(radians) + 1 / std::cos(radians)) / std::numbers::pi) / 2 * scale;
    return {x, y};
}

std::vector<MapTiles::Placed> MapTiles::covering(core::Coordinates centre, int zoom, QSize size) {
    const QPointF middle = worldPixel(centre, zoom);
    const QPointF topLeft = middle - QPointF(size.width() / 2.0, size.height() / 2.0);
    const int count = 1 << zoom;
    const int firstX = static_cast<int>(std::floor(topLeft.x() / tileSize));
    const int lastX = static_cast<int>(std::floor((topLeft.x() + size.width() - 1) / tileSize));
    const int firstY = std::max(0, static_cast<int>(std::floor(topLeft.y() / tileSize)));
    const int lastY = std::min(
        count - 1, static_cast<int>(std::floor((topLeft.y() + size.height() - 1) / tileSize)));
    std::vector<Placed> placed;
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            // The world repeats east and west, so at zoom 2 column -1 becomes 3 and column 4
            // becomes 0. The rectangle keeps the unwrapped x, or the tile would be drawn a world
            // away.
            const int wrapped = ((x % count) + count) % count;
            const QRectF rect(x * tileSize - topLeft.x(), y * tileSize - topLeft.y(), tileSize,
                              tileSize);
            placed.push_back({MapTile{zoom, wrapped, y}, rect});
        }
    }
    return placed;
}

} // namespace orvo::app
