/*
 * Sends a GET request to a web service and returns the body of a successful answer. get() builds
 * the address, checks it before anything is sent, and suspends until the reply is finished; a
 * handler aborts the reply early when it grows past the size limit. The outcome is then sorted in
 * a fixed order, size before status, and each kind of failure is thrown as a WebServiceError.
 */
#include "platform/webservice/WebServiceClient.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/ReplyFinished.h"

#include <QHostAddress>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

#include <memory>

namespace orvo::platform {
namespace {

// The coroutine may be resumed from within one of the reply's own signals, where deleting the
// reply at once could crash.
struct DeleteLater {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// A value "a&b=c" becomes "a%26b%3Dc", so the only bare "&" and "=" are the ones added here. The
// encoded text is plain ASCII, which makes Latin-1 enough.
QString encodedQuery(const WebServiceClient::QueryItems& query) {
    QStringList pairs;
    pairs.reserve(static_cast<qsizetype>(query.size()));
    for (const auto& [name, value] : query) {
        pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'=' +
                     QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    return pairs.join(u'&');
}

QNetworkRequest makeRequest(const QUrl& url, const WebServiceOptions& options) {
    QNetworkRequest request(url);
    // isAllowed() sees only the first address, so a redirect may not lead to another scheme, host
    // or port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Limits the time in which no bytes move, not the length of the whole request.
    request.setTransferTimeout(static_cast<int>(options.timeout.count()));
    if (options.sslConfiguration)
        request.setSslConfiguration(*options.sslConfiguration);
    request.setHeader(QNetworkRequest::UserAgentHeader, options.userAgent);
    request.setRawHeader("Accept", "application/json");
    return request;
}

// The error's name only: Qt's own error text quotes the whole address, query included.
QString transportFailure(QNetworkReply::NetworkError error) {
    // Null for a value the enumeration does not name; the number is reported then.
    const char* name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return name ? QString::fromLatin1(name) : QStringLiteral("network error %1").arg(int(error));
}

} // namespace

WebServiceClient::WebServiceClient(QNetworkAccessManager* network, WebServiceOptions options)
    : network_(network), options_(std::move(options)) {}

QUrl WebServiceClient::url(const QString& path, const QueryItems& query) const {
    QUrl address = options_.baseURL;
    QString root = address.path(QUrl::FullyEncoded);
    // A root path of "/v1" and one of "/v1/" both give "/v1/forecast" for "forecast".
    if (!root.endsWith(u'/'))
        root += u'/';
    address.setPath(root + path, QUrl::StrictMode);
    if (!query.empty())
        address.setQuery(encodedQuery(query), QUrl::StrictMode);
    return address;
}

bool WebServiceClient::isAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    return scheme == u"http" && QHostAddress(url.host()).isLoopback();
}

QCoro::Task<QByteArray> WebServiceClient::get(QString path, QueryItems query) {
    assertMainThread();
    const QUrl address = url(path, query);
    const qint64 maxBytes = options_.maxResponseBytes;
    if (!isAllowed(address)) {
        throw WebServiceError(WebServiceError::Kind::refusedAddress,
                              QStringLiteral("the service address is neither https nor local"));
    }
    // The pointer turns null when the manager is destroyed before the client.
    if (!network_)
        throw WebServiceError(WebServiceError::Kind::transport, QStringLiteral("no network"));

    const std::unique_ptr<QNetworkReply, DeleteLater> reply(
        network_->get(makeRequest(address, options_)));
    // Shared with the handler, which may still run after this frame is gone.
    const auto tooLarge = std::make_shared<bool>(false);
    // The reply is also the connection's context, so the handler goes with it and the raw pointer
    // cannot outlive it. A declared total over the limit stops the transfer before that much has
    // arrived.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [tooLarge, raw = reply.get(), maxBytes](qint64 received, qint64 total) {
                         if ((received > maxBytes || total > maxBytes) && !*tooLarge) {
                             *tooLarge = true;
                             // Aborting finishes the reply and may resume the coroutine, so the
                             // flag is set first.
                             raw->abort();
                         }
                     });
    co_await replyFinished(reply.get());

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested first, since an aborted reply may already have a status and would pass for an answer.
    if (*tooLarge)
        throw WebServiceError(WebServiceError::Kind::tooLarge, QStringLiteral("answer too large"));
    if (!status.isValid())
        throw WebServiceError(WebServiceError::Kind::transport, transportFailure(reply->error()));
    QByteArray body = reply->readAll();
    // The limit is checked again on the bytes actually read, whatever the progress reports said.
    if (body.size() > maxBytes)
        throw WebServiceError(WebServiceError::Kind::tooLarge, QStringLiteral("answer too large"));
    const int code = status.toInt();
    if (code < 200 || code > 299) {
        throw WebServiceError(WebServiceError::Kind::httpStatus,
                              QStringLiteral("HTTP status %1").arg(code), code);
    }
    co_return body;
}

} // namespace orvo::platform
