#pragma once

#include <QCoroTask>
#include <QImage>
#include <QUrl>

#include <optional>

namespace orvo::app {

// Finds a picture that stands for a link (a video's thumbnail) for the event details.
class ThumbnailProviding {
public:
    virtual ~ThumbnailProviding() = default;

    // Whether this provider handles the link.
    virtual bool canFetchThumbnail(const QUrl& url) const = 0;
    // None when there is no picture or it cannot be fetched; never fails. Decoding runs off
    // the main thread.
    virtual QCoro::Task<std::optional<QImage>> fetchThumbnail(QUrl url) = 0;
};

} // namespace orvo::app
