#include "Tivani/EventDetails/ImageDecoding.h"

#include "platform/async/RunOnWorkerThread.h"

#include <QBuffer>
#include <QImageReader>

namespace orvo::app {

std::optional<QImage> ImageDecoding::decode(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || static_cast<qint64>(size.width()) * size.height() > maximumPixels)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

QCoro::Task<std::optional<QImage>> ImageDecoding::decodeOffMainThread(QByteArray data) {
    // Made in a statement of its own: g++ 12 destroys the by-value arguments of a coroutine
    // called inside a co_await expression twice.
    QCoro::Task<std::optional<QImage>> decoding =
        platform::runOnWorkerThread([data] { return decode(data); });
    co_return co_await std::move(decoding);
}

} // namespace orvo::app
