/*
 * Plays the server side of HTTPS for tests: the bytes of each accepted socket gather in a buffer
 * of its own, whole requests are cut from its front and recorded, and each is then either parked
 * or answered. A parked request has its reply chosen only on release, so the responder and scripts
 * as they stand at that moment decide it. Reading is driven by socket signals, so the event loop
 * must run for a request to be served.
 */
#include "tests/fakes/FakeGraphServer.h"

#include "tests/fakes/GraphTestCertificate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSslSocket>

#include <utility>

namespace orvo::test {
namespace {

const QString kRoot = QStringLiteral("/v1.0/");

// A status not listed, such as the 500 for unscripted requests, gets a filler phrase; the number
// carries the meaning in HTTP.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

// Parses one whole request from the front of the buffer; false while it is incomplete.
bool takeRequest(QByteArray& buffer, RecordedRequest& request) {
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    // Splitting at the line feed leaves carriage returns behind, which trimmed() takes off below.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QByteArray line = lines[index].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(),
                                   line.mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // The body is measured by Content-Length alone, zero when absent, and the 4 is the blank-line
    // separator. With headerEnd 50 and length 10, 64 bytes must be there; until then the buffer
    // stays untouched for the next read.
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, headerEnd + 4 + length);
    const QByteArray path = request.target.left(
        request.target.indexOf('?') >= 0 ? request.target.indexOf('?') : request.target.size());
    // Not percent-decoded, so a%2Fb inside an id stays distinct from a path separator. A path
    // outside the root keeps its leading slash.
    request.path = QString::fromLatin1(path);
    if (request.path.startsWith(kRoot))
        request.path = request.path.mid(kRoot.size());
    return true;
}

} // namespace

QByteArray RecordedRequest::rawQuery() const {
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

// Splits before decoding, so an encoded & inside a value does not cut it: "q=a%26b" gives "a&b".
// The first match wins, and a missing name gives a null string.
QString RecordedRequest::query(const QString& name) const {
    for (const QByteArray& pair : rawQuery().split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (QUrl::fromPercentEncoding(pair.left(equals)) == name)
            return QUrl::fromPercentEncoding(pair.mid(equals + 1));
    }
    return QString();
}

QJsonObject RecordedRequest::json() const {
    return QJsonDocument::fromJson(body).object();
}

// Anything but an array is taken as an object, so a bare string or number is sent as {}.
ScriptedReply ScriptedReply::json(const QJsonValue& body, int status) {
    const QJsonDocument document =
        body.isArray() ? QJsonDocument(body.toArray()) : QJsonDocument(body.toObject());
    return ScriptedReply{status, document.toJson(QJsonDocument::Compact), {}};
}

ScriptedReply ScriptedReply::graphError(int status, const QString& code, const QString& message) {
    return json(
        QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code},
                                                          {QStringLiteral("message"), message}}}},
        status);
}

ScriptedReply ScriptedReply::empty(int status) {
    return ScriptedReply{status, {}, {}};
}

FakeGraphServer::FakeGraphServer() {
    server_.setSslConfiguration(GraphTestCertificate::shared().serverConfiguration());
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
    // Port 0 lets the system pick a free port, which baseURL() reads back.
    server_.listen(QHostAddress::LocalHost, 0);
}

FakeGraphServer::~FakeGraphServer() {
    server_.close();
    // The sockets are children of the server. Each is cut off from this object first, because
    // deleting a connected socket emits disconnected, which would run the handler set in accept().
    for (QSslSocket* socket : server_.findChildren<QSslSocket*>()) {
        socket->disconnect(this);
        delete socket;
    }
}

QUrl FakeGraphServer::baseURL() const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1/v1.0").arg(server_.serverPort()));
}

QSslConfiguration FakeGraphServer::clientConfiguration() const {
    return GraphTestCertificate::shared().clientConfiguration();
}

// A reply added after the last one has already answered queues behind it: with A still in place,
// adding B gives A once more, then B.
void FakeGraphServer::reply(const QByteArray& method, const QString& path, ScriptedReply reply) {
    scripts_[{method, path}].push_back(std::move(reply));
}

std::vector<RecordedRequest> FakeGraphServer::requestsTo(const QByteArray& method,
                                                         const QString& path) const {
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest& request : requests_) {
        if (request.method == method && request.path == path)
            matching.push_back(request);
    }
    return matching;
}

void FakeGraphServer::release() {
    // Both members are reset before the first answer, so requests arriving from here on are
    // answered at once. A held request whose socket has gone is skipped but stays in the record.
    holdWhere_ = nullptr;
    const auto waiting = std::exchange(held_, {});
    for (const auto& [socket, request] : waiting) {
        if (socket)
            answer(socket, request);
    }
}

void FakeGraphServer::accept() {
    while (QTcpSocket* next = server_.nextPendingConnection()) {
        auto* socket = qobject_cast<QSslSocket*>(next);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
        // Bytes may have arrived before readyRead was connected, so they are fetched here.
        read(socket);
    }
}

void FakeGraphServer::read(QSslSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    RecordedRequest request;
    while (takeRequest(buffer, request)) {
        requests_.push_back(request);
        if (holdWhere_ && holdWhere_(request))
            held_.emplace_back(QPointer<QSslSocket>(socket), request);
        else
            answer(socket, request);
        // Headers are inserted into the record's map, so a fresh record keeps those of one request
        // out of the next on the same connection.
        request = RecordedRequest();
    }
}

void FakeGraphServer::answer(QSslSocket* socket, const RecordedRequest& request) {
    ScriptedReply reply = ScriptedReply::graphError(500, QStringLiteral("unscripted"),
                                                    QStringLiteral("no reply scripted"));
    std::optional<ScriptedReply> answered = responder_ ? responder_(request) : std::nullopt;
    if (answered) {
        reply = std::move(*answered);
    } else if (auto found = scripts_.find({request.method, request.path});
               found != scripts_.end()) {
        auto& queue = found->second;
        // Copied before the pop destroys it. Replies A and B answer as A, B, B; the size check
        // keeps the queue from running empty, which front() relies on.
        reply = queue.front();
        if (queue.size() > 1)
            queue.pop_front();
    }
    QByteArray response =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    // Sent even for an empty body, since the connection stays open and the client needs the length
    // to see where the reply ends.
    response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    if (!reply.body.isEmpty())
        response += "Content-Type: application/json\r\n";
    for (const auto& [name, value] : reply.headers)
        response += name + ": " + value + "\r\n";
    response += "\r\n" + reply.body;
    socket->write(response);
}

} // namespace orvo::test
