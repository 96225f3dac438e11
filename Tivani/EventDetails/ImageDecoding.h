#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>

#include <optional>

namespace orvo::app {

// Pictures fetched from the web, decoded on a worker thread. None for data that is no
// picture, or one whose size would need more memory than a small picture is worth.
class ImageDecoding {
public:
    ImageDecoding() = delete;

    static constexpr int maximumPixels = 4096 * 4096;

    static std::optional<QImage> decode(const QByteArray& data);
    static QCoro::Task<std::optional<QImage>> decodeOffMainThread(QByteArray data);
};

} // namespace orvo::app
