/*
 * Fetches map tiles from a web server and turns them into images. The constructor joins network
 * manager, disk cache and web client; tile() then requests one path and hands the body to a worker
 * thread for decoding. A web service error and data that is no picture both end as an empty
 * result.
 */
#include "Tivani/EventDetails/MapTileProvider.h"

#include "Tivani/EventDetails/ImageDecoding.h"
#include "Tivani/Preferences/LocalStorage.h"
#include "Tivani/Services/ServiceUserAgent.h"

#include "platform/webservice/WebServiceError.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>

namespace orvo::app {

QUrl WebMapTileProvider::defaultServer() {
    return QUrl(QStringLiteral("https://tile.openstreetmap.org"));
}

QUrl WebMapTileProvider::server(const LocalStorage* preferences) {
    if (preferences) {
        // Strict parsing leaves a malformed address invalid instead of mending it, so it falls
        // through to the default, as an empty one does.
        const QUrl chosen(preferences->object(QStringLiteral("map_tile_server")).toString(),
                          QUrl::StrictMode);
        if (chosen.isValid() && platform::WebServiceClient::isAllowed(chosen))
            return chosen;
    }
    return defaultServer();
}

QString WebMapTileProvider::defaultCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/com.mavelin.orvo.agenda/map-tiles");
}

WebMapTileProvider::WebMapTileProvider(platform::WebServiceOptions options, QString cacheFolder)
    : network_(std::make_unique<QNetworkAccessManager>()), client_(network_.get(), [&options] {
          // Replaces whatever answer limit the caller passed in.
          options.maxResponseBytes = maximumTileBytes;
          return options;
      }()) {
    auto* cache = new QNetworkDiskCache(network_.get());
    QDir().mkpath(cacheFolder);
    QFile::setPermissions(cacheFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The folder must exist with its owner-only permissions before the cache starts writing to it.
    cache->setCacheDirectory(cacheFolder);
    cache->setMaximumCacheSize(cacheBytes);
    network_->setCache(cache);
}

// Defined here because destroying network_ needs the complete QNetworkAccessManager, which the
// header only declares.
WebMapTileProvider::~WebMapTileProvider() = default;

QCoro::Task<std::optional<QImage>> WebMapTileProvider::tile(MapTile tile) {
    const QString path = QStringLiteral("%1/%2/%3.png").arg(tile.zoom).arg(tile.x).arg(tile.y);
    QByteArray body;
    try {
        QCoro::Task<QByteArray> fetching = client_.get(path, {});
        body = co_await std::move(fetching);
    } catch (const platform::WebServiceError&) {
        co_return std::nullopt; // no tile: the popover shows no map
    }
    QCoro::Task<std::optional<QImage>> decoding = ImageDecoding::decodeOffMainThread(body);
    co_return co_await std::move(decoding);
}

} // namespace orvo::app
