#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphClientError.h"
#include "RoridoDizi/Microsoft/Graph/GraphPage.h"
#include "RoridoDizi/Microsoft/Graph/GraphTokenProviding.h"
#include "platform/async/Cancellation.h"
#include "platform/foundation/Json.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvo::core {

// The answer of a request whose body is not read: any JSON, or nothing at all.
struct EmptyResponse {
    static EmptyResponse fromJson(const QJsonValue&) { return {}; }
};

// The items of a paged collection, and whether a further page was left unread.
template <typename Item> struct GraphPages {
    std::vector<Item> items;
    bool truncated = false;
};

// How a GraphClient is set up; the defaults are those of the shipped application.
struct GraphClientOptions {
    using Sleep = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;

    // https://graph.microsoft.com/v1.0
    static QUrl defaultBaseURL();

    // The service root, without a trailing "/".
    QUrl baseURL = defaultBaseURL();
    // The longest single wait after a throttling answer.
    double maxRetryDelaySeconds = 10;
    // How the client waits; the event-loop timer unless a test injects its own.
    Sleep sleep;
    // The TLS settings of every request; the system's defaults when none.
    std::optional<QSslConfiguration> sslConfiguration;
    // Answers longer than this are cut off and fail as invalid.
    qint64 maxResponseBytes = platform::json::defaultMaxSize;
    std::chrono::milliseconds timeout{30'000};
};

// The one door to Microsoft Graph. It builds request URLs under the service root, asks the
// sign-in for a token, repeats a request once with a fresh token after a 401 and after a
// short wait when Graph throttles, decodes answers and follows "@odata.nextLink" pages.
//
// The token goes only to the service root's host and port over https, and never follows a
// redirect. It keeps no state between operations; make it with std::make_shared (running
// operations keep it alive). Main thread only.
class GraphClient : public std::enable_shared_from_this<GraphClient> {
public:
    using QueryItems = std::vector<std::pair<QString, QString>>;
    using Sleep = GraphClientOptions::Sleep;

    using Options = GraphClientOptions;

    // https://graph.microsoft.com/v1.0
    static QUrl defaultBaseURL() { return GraphClientOptions::defaultBaseURL(); }

    GraphClient(QNetworkAccessManager* session, std::shared_ptr<GraphTokenProviding> tokenProvider,
                GraphClientOptions options = GraphClientOptions());

    const QUrl& baseURL() const { return options_.baseURL; }

    // The service root, "/", the path (relative, no leading slash), and the query items in
    // their order. Names and values are percent-encoded so that none can split the query; a
    // "+" anywhere in the query goes out as "%2B".
    QUrl url(const QString& path, const QueryItems& query = {}) const;
    // The text percent-encoded as one path segment: "/", "+", "=", "?" and "#" included.
    static QString segment(const QString& text);
    // Whether the token may go to this URL: https, and the host (any case) and port of the
    // service root.
    bool isTrusted(const QUrl& url) const;
    // A link we follow: a trusted one whose path has no "." or ".." segment (which a server
    // would resolve to another resource). Every request must pass it; a stored or returned
    // link that fails it is given up rather than tried again.
    bool follows(const QUrl& url) const;
    // Waits through the injected sleep; the calendar service paces its polls with it too.
    QCoro::Task<void> sleep(std::chrono::milliseconds duration) const;

    template <typename T>
    QCoro::Task<T> get(QString path, QueryItems query = {}, QStringList scopes = {}) {
        auto self = shared_from_this();
        const QByteArray bytes =
            co_await send("GET", url(path, query), std::nullopt, std::move(scopes), jsonType());
        co_return decode<T>(bytes);
    }

    // A link Graph returned (a next or delta link); it must pass `follows` as any other URL.
    // Cancelling `cancel` aborts the request in flight and stops any repeat.
    template <typename T>
    QCoro::Task<T> get(QUrl absoluteURL, platform::CancellationToken cancel = {}) {
        auto self = shared_from_this();
        const QByteArray bytes = co_await send("GET", std::move(absoluteURL), std::nullopt,
                                               QStringList(), jsonType(), std::move(cancel));
        co_return decode<T>(bytes);
    }

    // Follows the pages until at least `limit` items are held; a page is never cut, so up
    // to one page more may come. A limit of zero or less reads nothing and reports truncated.
    template <typename T>
    QCoro::Task<GraphPages<T>> getAllPages(QString path, QueryItems query, qsizetype limit) {
        auto self = shared_from_this();
        GraphPages<T> pages;
        std::optional<QUrl> next = url(path, query);
        while (next && static_cast<qsizetype>(pages.items.size()) < limit) {
            const QByteArray bytes =
                co_await send("GET", std::move(*next), std::nullopt, QStringList(), jsonType());
            GraphPage<T> page = decode<GraphPage<T>>(bytes);
            std::move(page.value.begin(), page.value.end(), std::back_inserter(pages.items));
            next = nextPageURL(page.nextLink);
        }
        pages.truncated = next.has_value();
        co_return pages;
    }

    template <typename T>
    QCoro::Task<std::vector<T>> getAll(QString path, QueryItems query, qsizetype limit) {
        auto self = shared_from_this();
        GraphPages<T> pages = co_await getAllPages<T>(std::move(path), std::move(query), limit);
        co_return std::move(pages.items);
    }

    // The answer as a JSON object; anything else is an invalid response.
    QCoro::Task<QJsonObject> getJSON(QString path, QueryItems query = {});
    // The raw answer, with the caller's Accept value.
    QCoro::Task<QByteArray> getData(QString path, QString accept);

    template <typename T>
    QCoro::Task<T> post(QString path, QJsonObject body, QStringList scopes = {}) {
        auto self = shared_from_this();
        const QByteArray bytes =
            co_await send("POST", url(path), serialized(body), std::move(scopes), jsonType());
        co_return decode<T>(bytes);
    }

    QCoro::Task<void> postNoContent(QString path, QJsonObject body);
    QCoro::Task<void> patch(QString path, QJsonObject json);
    // A 404 counts as success: the item is gone either way.
    QCoro::Task<void> deleteResource(QString path);

private:
    static QByteArray jsonType() { return QByteArrayLiteral("application/json"); }
    static QByteArray serialized(const QJsonObject& body);
    static std::optional<QUrl> nextPageURL(const std::optional<QString>& nextLink);
    static QJsonValue parsedValue(const QByteArray& bytes, qint64 maxBytes);

    template <typename T> T decode(const QByteArray& bytes) const {
        if constexpr (std::is_same_v<T, EmptyResponse>) {
            if (bytes.isEmpty())
                return EmptyResponse{};
        }
        if constexpr (requires { T::readPlain(QByteArrayView()); }) {
            // Large answers are read without building a document first when they allow it.
            if (bytes.size() <= options_.maxResponseBytes) {
                if (std::optional<T> plain = T::readPlain(bytes))
                    return std::move(*plain);
            }
        }
        return T::fromJson(parsedValue(bytes, options_.maxResponseBytes));
    }

    // Every operation ends here. The request goes as separate arguments: g++ 12 destroys a
    // braced aggregate temporary twice when it appears inside a co_await expression.
    QCoro::Task<QByteArray> send(QByteArray method, QUrl url, std::optional<QByteArray> body,
                                 QStringList scopes, QByteArray accept,
                                 platform::CancellationToken cancel = {});

    QPointer<QNetworkAccessManager> session_;
    std::shared_ptr<GraphTokenProviding> tokenProvider_;
    Options options_;
};

} // namespace orvo::core
