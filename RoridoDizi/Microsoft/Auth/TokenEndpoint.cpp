/*
 * Sends a form-encoded token request over HTTPS and turns the outcome into a token response or an
 * exception. requestToken checks the address, posts the body, suspends until the reply ends, then
 * sorts the result by the size flag, the presence of an HTTP status and the status code. The order
 * matters: an oversized answer is aborted and would otherwise pass for a network or HTTP failure.
 */
#include "RoridoDizi/Microsoft/Auth/TokenEndpoint.h"

#include "RoridoDizi/L10n.h"
#include "platform/async/ReplyFinished.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace orvo::core {
namespace {

constexpr int requestTimeoutMilliseconds = 60 * 1000;

// Qt wants a reply released through the event loop when that may happen in reaction to the reply's
// own signals.
struct DeleteLater {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

bool isAllowedTokenURL(const QUrl& url) {
    return url.scheme().toLower() == QLatin1String("https");
}

QNetworkRequest tokenRequest(const QUrl& url, const std::optional<QSslConfiguration>& tls) {
    QNetworkRequest request(url);
    if (tls)
        request.setSslConfiguration(*tls);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(requestTimeoutMilliseconds);
    // The request carries a code or a refresh token: it goes to this address or nowhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Cookies are neither stored nor sent, so a token request shares no session with other
    // requests of the same manager.
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    return request;
}

MicrosoftAuthError answerTooLarge() {
    return MicrosoftAuthError::server(
        L10n::text(QStringLiteral("A resposta do servidor de login é grande demais."),
                   QStringLiteral("The sign-in server's answer is too large.")));
}

MicrosoftAuthError refusal(int status, const QByteArray& body) {
    // The whole body stands in for a missing description: mapTokenError searches all of it for
    // consent markers but shows its first line. A 503 with an HTML page gets the code "http_503".
    const QString bodyText = QString::fromUtf8(body);
    if (const auto oauth = TokenErrorResponse::fromJson(body))
        return mapTokenError(oauth->error, oauth->errorDescription.value_or(bodyText));
    return mapTokenError(QStringLiteral("http_") + QString::number(status), bodyText);
}

} // namespace

TokenTransportError::TokenTransportError(const QString& reason)
    : Error(L10n::text(QStringLiteral("Não foi possível falar com a Microsoft: "),
                       QStringLiteral("Could not reach Microsoft: ")) +
            reason) {}

QByteArray tokenRequestBody(const std::map<QString, QString>& parameters) {
    QByteArray body;
    for (const auto& [name, value] : parameters) {
        if (!body.isEmpty())
            body += '&';
        // {"a": "x y", "b": "1"} becomes "a=x%20y&b=1". Names are not encoded, so they must be
        // form-safe already.
        body += name.toUtf8() + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QCoro::Task<TokenResponse> requestToken(QNetworkAccessManager* network, QUrl tokenURL,
                                        QString clientId, std::map<QString, QString> parameters,
                                        platform::CancellationToken token,
                                        std::optional<QSslConfiguration> tls) {
    if (!isAllowedTokenURL(tokenURL))
        throw TokenTransportError(QStringLiteral("https required"));
    // Replaces a "client_id" the caller may have put among the parameters.
    parameters[QStringLiteral("client_id")] = clientId;

    const std::unique_ptr<QNetworkReply, DeleteLater> reply(
        network->post(tokenRequest(tokenURL, tls), tokenRequestBody(parameters)));
    // Shared with the handler, which may still run after this frame is gone.
    const auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [tooLarge, raw = reply.get()](qint64 received, qint64) {
                         // Exactly 1048576 bytes still pass. The flag is set before the abort,
                         // because aborting finishes the reply and the waiting coroutine must then
                         // find it set.
                         if (received > TokenResponse::maxBodySize && !*tooLarge) {
                             *tooLarge = true;
                             raw->abort();
                         }
                     });
    co_await platform::replyFinished(reply.get(), token);
    if (*tooLarge)
        throw answerTooLarge();

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer arrived, so the network error is all there is to report.
    if (!statusAttribute.isValid())
        throw TokenTransportError(reply->errorString());
    const QByteArray body = reply->readAll();
    const int status = statusAttribute.toInt();
    if (status == 200)
        co_return TokenResponse::fromJson(body);
    throw refusal(status, body);
}

} // namespace orvo::core
