/*
 * Fetches a video's thumbnail by deriving the video id from the link, building candidate picture
 * addresses from it and trying them in order until one decodes. A fetch that throws Error, a body
 * over the limit or a failed decode moves on to the next candidate; when none is left the result
 * is none.
 */
#include "Tivani/EventDetails/YouTubeThumbnailProvider.h"

#include "Tivani/EventDetails/ImageDecoding.h"
#include "Tivani/EventDetails/YouTubeVideoId.h"
#include "Tivani/Services/NetworkServiceProvider.h"

namespace orvo::app {

YouTubeThumbnailProvider::YouTubeThumbnailProvider(Fetch fetch, QUrl imageHost)
    : fetch_(std::move(fetch)), imageHost_(std::move(imageHost)) {}

std::shared_ptr<YouTubeThumbnailProvider>
YouTubeThumbnailProvider::overNetwork(std::shared_ptr<NetworkServiceProvider> network) {
    // The lambda shares ownership of the network service, so it lives as long as the provider.
    return std::make_shared<YouTubeThumbnailProvider>(
        [network](QUrl url) { return network->data(std::move(url)); });
}

bool YouTubeThumbnailProvider::canFetchThumbnail(const QUrl& url) const {
    return youTubeVideoId(url).has_value();
}

std::vector<QUrl> YouTubeThumbnailProvider::thumbnailUrls(const QString& videoId) const {
    std::vector<QUrl> urls;
    for (const char* name : {"hq720", "hqdefault"}) {
        // Starting from a copy of the host address keeps its scheme and port; id "abc" gives the
        // path "/vi/abc/hq720.jpg" first.
        QUrl url = imageHost_;
        url.setPath(QStringLiteral("/vi/") + videoId + u'/' + QLatin1String(name) +
                    QStringLiteral(".jpg"));
        if (url.isValid())
            urls.push_back(url);
    }
    return urls;
}

QCoro::Task<std::optional<QImage>> YouTubeThumbnailProvider::fetchThumbnail(QUrl url) {
    const std::optional<QString> id = youTubeVideoId(url);
    if (!id)
        co_return std::nullopt;
    for (const QUrl& candidate : thumbnailUrls(*id)) {
        QByteArray body;
        try {
            QCoro::Task<QByteArray> fetching = fetch_(candidate);
            body = co_await std::move(fetching);
        } catch (const Error&) {
            continue; // missing, refused or too large: try the next picture
        }
        // Checked before decoding whichever Fetch was given; exactly 2 MiB still passes.
        if (body.size() > maximumBytes)
            continue;
        QCoro::Task<std::optional<QImage>> decoding = ImageDecoding::decodeOffMainThread(body);
        if (std::optional<QImage> image = co_await std::move(decoding))
            co_return image;
    }
    co_return std::nullopt;
}

} // namespace orvo::app
