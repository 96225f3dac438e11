#pragma once

#include "Tivani/EventDetails/MapTiles.h"
#include "Tivani/Preferences/LocalStorage.h"

#include "platform/webservice/WebServiceClient.h"

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace orvo::app {

// Fetches map tiles for the details popover's static map.
class MapTileProviding {
public:
    virtual ~MapTileProviding() = default;
    // None when the tile cannot be had; never fails.
    virtual QCoro::Task<std::optional<QImage>> tile(MapTile tile) = 0;
};

// Tiles of a web map server ("{root}/{z}/{x}/{y}.png"), named by our user agent, kept in a
// disk cache that follows the server's cache headers, each answer capped and decoded off the
// main thread.
class WebMapTileProvider final : public MapTileProviding {
public:
    static constexpr qint64 maximumTileBytes = 512 * 1024;
    static constexpr qint64 cacheBytes = 50 * 1024 * 1024;

    static QUrl defaultServer();
    // The server the preference "map_tile_server" names, else the default.
    static QUrl server(const LocalStorage* preferences);
    // $XDG_CACHE_HOME/com.mavelin.orvo.agenda/map-tiles
    static QString defaultCacheFolder();

    // `options.sslConfiguration`: for tests that talk to a local server.
    WebMapTileProvider(platform::WebServiceOptions options, QString cacheFolder);
    ~WebMapTileProvider() override;

    QCoro::Task<std::optional<QImage>> tile(MapTile tile) override;

private:
    std::unique_ptr<QNetworkAccessManager> network_;
    platform::WebServiceClient client_;
};

} // namespace orvo::app
