#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orvo::test {

// One request as the fake server received it.
struct RecordedRequest {
    QByteArray method;
    QByteArray target; // the request target as sent: encoded path and query
    QString path;      // the encoded path under the service root, "me/events/a%2Fb"
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    // The raw, still encoded query text.
    QByteArray rawQuery() const;
    // One query value, decoded.
    QString query(const QString& name) const;
    QJsonObject json() const;
};

// A scripted answer.
struct ScriptedReply {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static ScriptedReply json(const QJsonValue& body, int status = 200);
    static ScriptedReply graphError(int status, const QString& code, const QString& message);
    static ScriptedReply empty(int status);
    ScriptedReply& withHeader(const QByteArray& name, const QByteArray& value) {
        headers.append({name, value});
        return *this;
    }
};

// A Graph stand-in on 127.0.0.1 speaking minimal HTTP/1.1 over TLS, with a certificate made
// for the test run that only the test's client trusts. Replies are scripted per method and
// path (the encoded path under the service root, without the query); each reply is used
// once, except the last one of a path, which keeps answering. Unscripted requests get a 500.
class FakeGraphServer : public QObject {
public:
    FakeGraphServer();
    ~FakeGraphServer() override;

    // https://127.0.0.1:<port>/v1.0
    QUrl baseURL() const;
    // Trusts this server's certificate and nothing else.
    QSslConfiguration clientConfiguration() const;

    void reply(const QByteArray& method, const QString& path, ScriptedReply reply);
    // Asked first for every request; its answer wins over the scripts unless it gives none.
    using Responder = std::function<std::optional<ScriptedReply>(const RecordedRequest&)>;
    void respondWith(Responder responder) { responder_ = std::move(responder); }
    const std::vector<RecordedRequest>& requests() const { return requests_; }
    // The requests to one method and path, in order.
    std::vector<RecordedRequest> requestsTo(const QByteArray& method, const QString& path) const;
    void clear() { requests_.clear(); }
    // Drops the scripted replies, the last one of each path included.
    void clearReplies() { scripts_.clear(); }

    // Requests for which `predicate` holds are recorded but left unanswered until release(),
    // so that a test can act while they are in flight.
    using HoldPredicate = std::function<bool(const RecordedRequest&)>;
    void holdWhere(HoldPredicate predicate) { holdWhere_ = std::move(predicate); }
    // Stops holding and answers the held requests, in the order they came.
    void release();
    std::size_t heldCount() const { return held_.size(); }

private:
    void accept();
    void read(QSslSocket* socket);
    void answer(QSslSocket* socket, const RecordedRequest& request);

    std::map<std::pair<QByteArray, QString>, std::deque<ScriptedReply>> scripts_;
    Responder responder_;
    HoldPredicate holdWhere_;
    std::vector<std::pair<QPointer<QSslSocket>, RecordedRequest>> held_;
    std::vector<RecordedRequest> requests_;
    QMap<QSslSocket*, QByteArray> buffers_;
    // Last, so that its sockets go before the state their handlers touch.
    QSslServer server_;
};

} // namespace orvo::test
