#include "RoridoDizi/Microsoft/Photos/GraphPersonPhotoFetcher.h"

#include "RoridoDizi/Microsoft/Photos/PersonPhotoBytes.h"
#include "RoridoDizi/Microsoft/Photos/PersonPhotoError.h"

namespace orvo::core {

using namespace Qt::StringLiterals;

GraphPersonPhotoFetcher::GraphPersonPhotoFetcher(std::shared_ptr<GraphClient> client)
    : client_(std::move(client)) {}

std::optional<QString> GraphPersonPhotoFetcher::photoPath(const QString& email) {
    // The address becomes one encoded segment ("/" included), and one that holds "@" can be
    // neither "." nor "..": it names a user and nothing else under the service root.
    if (!email.contains(u'@'))
        return std::nullopt;
    return u"users/"_s + GraphClient::segment(email) + u"/photos/48x48/$value"_s;
}

QCoro::Task<std::optional<QByteArray>> GraphPersonPhotoFetcher::photo(QString email) {
    const std::optional<QString> path = photoPath(email);
    if (!path)
        co_return std::nullopt;
    // The client is held by the frame, so the download survives the fetcher.
    const std::shared_ptr<GraphClient> client = client_;
    QByteArray bytes;
    try {
        bytes = co_await client->getData(*path, u"image/*"_s);
    } catch (const GraphClientError& error) {
        const std::optional<int> status = error.status();
        if (status == 404)
            co_return std::nullopt;
        if (status == 401 || status == 403)
            throw PersonPhotoError::notAllowed();
        throw;
    }
    if (!isPlausiblePersonPhoto(bytes))
        co_return std::nullopt;
    co_return bytes;
}

} // namespace orvo::core
