#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace orvo::app {

// A fetch that could not be made or was refused.
class NetworkServiceError : public Error {
public:
    using Error::Error;
};

// Fetches small resources (thumbnails, pictures) over HTTPS only: never another scheme, never
// a redirect to plain HTTP, never more than `maximumBytes`, never longer than the time-out.
// Main thread only.
class NetworkServiceProvider {
public:
    static constexpr qint64 defaultMaximumBytes = 10 * 1024 * 1024;
    static constexpr std::chrono::milliseconds transferTimeout{30'000};

    // The session outlives the provider. `tls`: for tests that talk to a local server.
    explicit NetworkServiceProvider(QNetworkAccessManager* session,
                                    qint64 maximumBytes = defaultMaximumBytes,
                                    std::optional<QSslConfiguration> tls = std::nullopt);

    QCoro::Task<QByteArray> data(QUrl url) const;
    // Fetches as `data` does and keeps the bytes in a new file inside `folder` (made with mode
    // 0700 when missing; the file 0600), named here and never after the address. Returns the
    // file's path; nothing is left behind when the fetch fails.
    QCoro::Task<QString> download(QUrl url, QString folder) const;

private:
    QNetworkAccessManager* session_;
    qint64 maximumBytes_;
    std::optional<QSslConfiguration> tls_;
};

} // namespace orvo::app
