#pragma once

#include "Tivani/EventDetails/ThumbnailProviding.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace orvo::app {

class NetworkServiceProvider;

// The thumbnail of a video link: the wide picture when the site has one, else the default
// one. Keeps no cache.
class YouTubeThumbnailProvider final : public ThumbnailProviding {
public:
    // Fetches the body of an address; throws when the answer is no success.
    using Fetch = std::function<QCoro::Task<QByteArray>(QUrl)>;

    static constexpr qint64 maximumBytes = 2 * 1024 * 1024;

    // `imageHost`: scheme, host and port of the picture server.
    explicit YouTubeThumbnailProvider(Fetch fetch,
                                      QUrl imageHost = QUrl(QStringLiteral("https://i.ytimg.com")));
    // Over the application's HTTPS fetcher, which must refuse bodies over `maximumBytes`.
    static std::shared_ptr<YouTubeThumbnailProvider>
    overNetwork(std::shared_ptr<NetworkServiceProvider> network);

    bool canFetchThumbnail(const QUrl& url) const override;
    QCoro::Task<std::optional<QImage>> fetchThumbnail(QUrl url) override;

    // The picture addresses tried for a video, in order.
    std::vector<QUrl> thumbnailUrls(const QString& videoId) const;

private:
    Fetch fetch_;
    QUrl imageHost_;
};

} // namespace orvo::app
