/*
 * Sends HTTP requests to Microsoft Graph with a bearer token and hands back the body of a 2xx
 * answer. The public calls build a URL and pass it to send, which checks the address, fetches a
 * token, runs one exchange and decides whether to repeat it. A 401 earns one forced token,
 * throttling earns a wait, and other failures become a GraphClientError or GraphTransportError. A
 * change of account during a send cancels it. The client must be owned by a shared_ptr, since its
 * coroutines hold on to it while suspended.
 */
#include "RoridoDizi/Microsoft/Graph/GraphClient.h"

#include "RoridoDizi/Microsoft/Graph/GraphError.h"
#include "RoridoDizi/Microsoft/Graph/GraphThrottle.h"
#include "RoridoDizi/Microsoft/Graph/GraphTransportError.h"
#include "platform/async/AsyncConventions.h"
#include "platform/async/Cancelled.h"
#include "platform/async/ReplyFinished.h"
#include "platform/async/Sleep.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace orvo::core {

using namespace Qt::StringLiterals;
namespace {

// Characters left as they are besides ASCII letters, digits and "-._~".
constexpr char kSegmentKeeps[] = "!$&'()*,:@";
// "&", "=", "+" and "#" are left out on purpose, since they would split or alter the query: the
// value "a&b=c" becomes "a%26b%3Dc". "$" is kept, so names like "$top" stay readable.
constexpr char kQueryKeeps[] = "!$'()*,/:;?@";

// A Retry-After longer than this is not believed: a wait that long is the caller's business.
constexpr double kLongestRetryAfterSeconds = 120;

QString percentEncoded(const QString& text, const char* keeps) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(keeps)));
}

QString encodedQuery(const GraphClient::QueryItems& query) {
    QStringList pairs;
    pairs.reserve(static_cast<qsizetype>(query.size()));
    for (const auto& [name, value] : query)
        pairs.append(percentEncoded(name, kQueryKeeps) + u'=' + percentEncoded(value, kQueryKeeps));
    return pairs.join(u'&');
}

// "." and ".." would move the request to another resource once a server resolves them. The
// encoded path is split, so an encoded "/" inside an id keeps its segment whole; QUrl
// decodes "%2E" by itself, so an encoded dot is caught as well.
bool hasDotSegment(const QUrl& url) {
    const QStringList segments = url.path(QUrl::FullyEncoded).split(u'/');
    return std::any_of(segments.begin(), segments.end(),
                       [](const QString& segment) { return segment == u"." || segment == u".."; });
}

// Seconds as a plain decimal number ("5", "1.5"); an HTTP date or anything else gives none.
std::optional<double> retryAfterSeconds(const QByteArray& header) {
    static const QRegularExpression plainNumber(u"^[0-9]{1,9}(\\.[0-9]{1,9})?$"_s);
    const QString text = QString::fromLatin1(header).trimmed();
    if (!plainNumber.match(text).hasMatch())
        return std::nullopt;
    return std::clamp(text.toDouble(), 0.0, kLongestRetryAfterSeconds);
}

// Rounds to the nearest millisecond and turns a negative delay into 0: 1.5 gives 1500.
std::chrono::milliseconds milliseconds(double seconds) {
    return std::chrono::milliseconds(std::llround(std::max(seconds, 0.0) * 1000.0));
}

// An answer that reached the HTTP level, whatever its status. `retryAfter` is the raw header,
// empty when the server sent none.
struct Exchange {
    int status = 0;
    QByteArray body;
    QByteArray retryAfter;
};

// Qt does not allow a reply to be deleted directly from a slot of its finished signal, and a
// waiting coroutine may resume there, so deletion is left to the event loop.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// Takes Graph's error code and message from the body when it can. A body that is not the expected
// JSON, such as a proxy's HTML page, still gives an error with the status, just without code and
// message.
GraphClientError httpError(int status, const QByteArray& body, qint64 maxBytes) {
    try {
        const auto document = platform::json::parse(body, maxBytes);
        const GraphError error = GraphError::fromJson(
            document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
        return GraphClientError::http(status, error.error.code, error.error.message);
    } catch (const platform::JsonError&) {
        return GraphClientError::http(status, std::nullopt, std::nullopt);
    }
}

} // namespace

QUrl GraphClientOptions::defaultBaseURL() {
    return QUrl(u"https://graph.microsoft.com/v1.0"_s);
}

GraphClient::GraphClient(QNetworkAccessManager* session,
                         std::shared_ptr<GraphTokenProviding> tokenProvider, Options options)
    : session_(session), tokenProvider_(std::move(tokenProvider)), options_(std::move(options)) {
    Q_ASSERT(tokenProvider_);
    // Fills in a default so that `sleep` and send can call options_.sleep without checking it.
    if (!options_.sleep)
        options_.sleep = [](std::chrono::milliseconds duration) {
            return platform::sleepFor(duration);
        };
}

// `path` must already be encoded, with ids passed through segment, because strict parsing rejects
// stray characters rather than repairing them. A non-empty `query` replaces one already written in
// the path.
QUrl GraphClient::url(const QString& path, const QueryItems& query) const {
    QUrl url(options_.baseURL.toString(QUrl::FullyEncoded) + u'/' + path, QUrl::StrictMode);
    Q_ASSERT_X(url.isValid(), "GraphClient::url", "the path does not form a valid URL");
    if (!query.empty())
        url.setQuery(encodedQuery(query), QUrl::StrictMode);
    // Many servers read "+" in a query as a space. encodedQuery has escaped its own, so this
    // catches a "+" in a query that came with the path.
    if (url.hasQuery()) {
        QString encoded = url.query(QUrl::FullyEncoded);
        url.setQuery(encoded.replace(u'+', u"%2B"_s), QUrl::StrictMode);
    }
    return url;
}

// "/", "?", "#" and "%" are escaped, so the text cannot end its segment early: "a/b" becomes
// "a%2Fb".
QString GraphClient::segment(const QString& text) {
    return percentEncoded(text, kSegmentKeeps);
}

// The scheme must be https whatever the base URL uses, so with an http base every send would fail.
// QUrl gives port -1 when none is written, so an explicit ":443" does not match a base without a
// port.
bool GraphClient::isTrusted(const QUrl& url) const {
    const QUrl& base = options_.baseURL;
    return url.isValid() && url.scheme().toLower() == u"https" &&
           url.host().toLower() == base.host().toLower() && url.port() == base.port();
}

// The test send applies to each URL before it asks for a token, including links that came from a
// server answer.
bool GraphClient::follows(const QUrl& url) const {
    return isTrusted(url) && !hasDotSegment(url);
}

QCoro::Task<void> GraphClient::sleep(std::chrono::milliseconds duration) const {
    return options_.sleep(duration);
}

QCoro::Task<QJsonObject> GraphClient::getJSON(QString path, QueryItems query) {
    auto self = shared_from_this();
    const QByteArray bytes =
        co_await send("GET", url(path, query), std::nullopt, QStringList(), jsonType());
    const QJsonDocument document = platform::json::parse(bytes, options_.maxResponseBytes);
    // An array at the root is valid JSON but not an answer this call can return. Text that does
    // not parse leaves as the parser's own error.
    if (!document.isObject())
        throw GraphClientError::invalidResponse();
    co_return document.object();
}

QCoro::Task<QByteArray> GraphClient::getData(QString path, QString accept) {
    auto self = shared_from_this();
    co_return co_await send("GET", url(path), std::nullopt, QStringList(), accept.toUtf8());
}

// Any 2xx answer counts as success, and its body is discarded.
QCoro::Task<void> GraphClient::postNoContent(QString path, QJsonObject body) {
    auto self = shared_from_this();
    co_await send("POST", url(path), serialized(body), QStringList(), jsonType());
}

QCoro::Task<void> GraphClient::patch(QString path, QJsonObject json) {
    auto self = shared_from_this();
    co_await send("PATCH", url(path), serialized(json), QStringList(), jsonType());
}

QCoro::Task<void> GraphClient::deleteResource(QString path) {
    auto self = shared_from_this();
    try {
        co_await send("DELETE", url(path), std::nullopt, QStringList(), jsonType());
    } catch (const GraphClientError& error) {
        // A resource already gone is what the caller wanted. It also covers a repeat after a 504,
        // where the first DELETE may have worked and the second finds nothing.
        if (error.status() != 404)
            throw;
    }
}

QByteArray GraphClient::serialized(const QJsonObject& body) {
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// A missing, malformed or relative link gives none. The host is not compared here; that is left to
// follows.
std::optional<QUrl> GraphClient::nextPageURL(const std::optional<QString>& nextLink) {
    if (!nextLink)
        return std::nullopt;
    QUrl url(*nextLink, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

QJsonValue GraphClient::parsedValue(const QByteArray& bytes, qint64 maxBytes) {
    const QJsonDocument document = platform::json::parse(bytes, maxBytes);
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

namespace {

QNetworkRequest makeRequest(const QUrl& url, const QByteArray& token, const QByteArray& accept,
                            bool hasBody, const GraphClient::Options& options) {
    QNetworkRequest request(url);
    // A redirect would carry the token to wherever the server points; it is an error instead.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Cookies are neither sent nor stored, so the bearer token alone tells the server which
    // account is asking.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Qt measures this as time without any bytes moving, not as the length of the whole transfer,
    // so a slow but steady download can last longer.
    request.setTransferTimeout(static_cast<int>(options.timeout.count()));
    if (options.sslConfiguration)
        request.setSslConfiguration(*options.sslConfiguration);
    request.setRawHeader("Authorization", "Bearer " + token);
    request.setRawHeader("Accept", accept);
    // Asks Graph for event times in UTC and for bodies as plain text instead of HTML.
    request.setRawHeader("Prefer", R"(outlook.timezone="UTC", outlook.body-content-type="text")");
    if (hasBody)
        request.setRawHeader("Content-Type", "application/json");
    return request;
}

// Aborts the reply as soon as it announces or delivers more than the cap.
class ResponseCap {
public:
    ResponseCap(QNetworkReply* reply, qint64 maxBytes) {
        connection_ = QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                                       [this, reply, maxBytes](qint64 received, qint64 total) {
                                           // `total` is -1 while the length is unknown, and then
                                           // only the received bytes count. A body of exactly
                                           // maxBytes passes.
                                           if (received > maxBytes || total > maxBytes) {
                                               // Set before abort, which can emit finished at once
                                               // and resume the code that reads the flag.
                                               exceeded_ = true;
                                               reply->abort();
                                           }
                                       });
    }
    // The handler captures `this`, and the reply outlives the cap until its deferred deletion, so
    // the connection has to end here. Copying is ruled out for the same reason.
    ~ResponseCap() { QObject::disconnect(connection_); }
    ResponseCap(const ResponseCap&) = delete;
    ResponseCap& operator=(const ResponseCap&) = delete;

    bool exceeded() const { return exceeded_; }

private:
    QMetaObject::Connection connection_;
    bool exceeded_ = false;
};

// Runs a single request without judging its status: a 404 or 429 comes back as an Exchange for
// send to decide on. It throws only when there is no usable HTTP answer, the body is too large, or
// the wait itself fails.
QCoro::Task<Exchange> exchange(QNetworkAccessManager* session, QNetworkRequest request,
                               QByteArray method, std::optional<QByteArray> body, qint64 maxBytes,
                               platform::CancellationToken cancel) {
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(
        session->sendCustomRequest(request, method, body.value_or(QByteArray())));
    ResponseCap cap(reply.get(), maxBytes);
    co_await platform::replyFinished(reply.get(), std::move(cancel));
    // Comes before the other checks, because the cap's own abort would otherwise look like a
    // network failure or a short but valid answer.
    if (cap.exceeded())
        throw GraphClientError::invalidResponse();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP answer arrived. reply->error() is consulted only here, as Qt
    // also sets it for ordinary 4xx and 5xx answers.
    if (!status.isValid()) {
        if (reply->error() != QNetworkReply::NoError)
            throw GraphTransportError(reply->error(), reply->errorString());
        throw GraphClientError::invalidResponse();
    }
    Exchange result;
    result.status = status.toInt();
    result.body = reply->readAll();
    result.retryAfter = reply->rawHeader("Retry-After");
    // Measures the bytes actually read as well, since the progress signal need not have reported
    // the final size.
    if (result.body.size() > maxBytes)
        throw GraphClientError::invalidResponse();
    co_return result;
}

} // namespace

QCoro::Task<QByteArray> GraphClient::send(QByteArray method, QUrl url,
                                          std::optional<QByteArray> body, QStringList scopes,
                                          QByteArray accept, platform::CancellationToken cancel) {
    platform::assertMainThread();
    auto self = shared_from_this();
    // Refused before a token is requested, so no credential is attached to such an address.
    if (!follows(url))
        throw GraphClientError::invalidResponse();

    // A token fetched across a sign-in or sign-out belongs to a session that is gone.
    const auto generation = tokenProvider_->accountGeneration();
    const auto ensureSameAccount = [&] {
        if (tokenProvider_->accountGeneration() != generation)
            throw platform::Cancelled();
    };
    // A 504 may come after the server did the work; creating something twice is worse than
    // reporting the failure.
    const bool mayRepeatAfterTimeout = method != "POST";

    // `attempt` counts requests and `forced` stays true after the first 401. Three throttled
    // answers in a row end the call, after two waits. A 401 uses up a count too: followed by
    // throttling, it leaves one wait. The longest run is two throttled answers, a 401 and one last
    // request, four in all.
    bool forced = false;
    int attempt = 1;
    for (;;) {
        cancel.throwIfCancelled();
        const QString token = co_await tokenProvider_->accessToken(forced, scopes);
        ensureSameAccount();
        cancel.throwIfCancelled();
        // Checked after the token arrives, because the network manager may have gone away during
        // that wait.
        if (!session_)
            throw GraphClientError::invalidResponse();
        const Exchange answer = co_await exchange(
            session_.data(), makeRequest(url, token.toUtf8(), accept, body.has_value(), options_),
            method, body, options_.maxResponseBytes, cancel);
        // An answer that arrives after the account changed is dropped, even a successful one, so
        // one account's data never reaches another's session.
        ensureSameAccount();

        if (answer.status >= 200 && answer.status <= 299)
            co_return answer.body;
        // The token may have expired early or been revoked, so a fresh one is forced once. A
        // second 401 falls through to the error.
        if (answer.status == 401 && !forced) {
            forced = true;
            ++attempt;
            continue;
        }
        const bool repeatable = answer.status != 504 || mayRepeatAfterTimeout;
        if (GraphThrottle::isThrottling(answer.status) && attempt <= 2 && repeatable) {
            // Without a usable header the wait is the attempt number, 1 s and then 2 s. With a
            // header of "30" and a maximum of 10, it is 10 s. Cancellation is looked at again at
            // the top of the loop.
            const double delay = retryAfterSeconds(answer.retryAfter).value_or(attempt);
            co_await options_.sleep(milliseconds(std::min(options_.maxRetryDelaySeconds, delay)));
            ++attempt;
            continue;
        }
        throw httpError(answer.status, answer.body, options_.maxResponseBytes);
    }
}

} // namespace orvo::core
