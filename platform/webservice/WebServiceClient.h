#pragma once

#include "platform/webservice/WebServiceError.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace orvo::platform {

// How a client reaches one web service.
struct WebServiceOptions {
    // The service root, without a trailing "/".
    QUrl baseURL;
    // Names the application to the service, as public services ask of their users.
    QByteArray userAgent;
    // Answers longer than this are cut off and fail.
    qint64 maxResponseBytes = 1024 * 1024;
    std::chrono::milliseconds timeout{15'000};
    // The TLS settings of every request; the system's defaults when none.
    std::optional<QSslConfiguration> sslConfiguration;
};

// GET requests to one public web service that needs no sign-in: the address is built under
// the service root with every query value percent-encoded, the request names the
// application, carries no cookies, and stays on the service's origin. Only https is used,
// except towards the loopback interface (a service on this machine, the tests' own server).
//
// The caller keeps the client alive while a request runs. Main thread only.
class WebServiceClient {
public:
    using QueryItems = std::vector<std::pair<QString, QString>>;

    WebServiceClient(QNetworkAccessManager* network, WebServiceOptions options);

    const WebServiceOptions& options() const { return options_; }

    // The service root, "/", the path (ours, never outside text), and the query items in
    // their order, each name and value encoded so that no text can split the query.
    QUrl url(const QString& path, const QueryItems& query) const;

    // The body of a 2xx answer; throws WebServiceError otherwise.
    QCoro::Task<QByteArray> get(QString path, QueryItems query);

    // Whether requests may go to this address: https anywhere, http only to the loopback.
    static bool isAllowed(const QUrl& url);

private:
    QPointer<QNetworkAccessManager> network_;
    WebServiceOptions options_;
};

} // namespace orvo::platform
