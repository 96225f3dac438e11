/*
 * Accepts TLS connections, gathers bytes per socket until a whole request is there, records it and
 * takes the next scripted reply from the queue. That reply is sent, parked in held_ until
 * releaseHeld(), or replaced by a closed connection. Replies must be scripted before the request
 * arrives, and requestArrived drives waitForRequests().
 */
#include "tests/fakes/FakeTokenServer.h"

#include "tests/fakes/GraphTestCertificate.h"

#include <QCoro/QCoroSignal>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace orvo::test {
namespace {

// Matches names without regard to case and returns the first hit. Trimming also removes the '\r'
// that splitting on '\n' leaves behind. A missing header gives an empty value, which read() turns
// into a body length of 0.
QByteArray headerValue(const QByteArray& head, const QByteArray& name) {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// Splits before decoding, so an encoded '&' or '=' stays inside its value. "a=1&b&c=x%20y" gives
// (a, 1) and (c, "x y"): a part without '=' is skipped.
QList<std::pair<QString, QString>> formFields(const QByteArray& body) {
    QList<std::pair<QString, QString>> fields;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            continue;
        fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1)))});
    }
    return fields;
}

} // namespace

// Returns the first match; an absent field and an empty one look the same here.
QString FakeTokenServer::Request::field(const QString& name) const {
    for (const auto& [key, value] : fields) {
        if (key == name)
            return value;
    }
    return {};
}

FakeTokenServer::FakeTokenServer() {
    server_.setSslConfiguration(GraphTestCertificate::shared().serverConfiguration());
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, &FakeTokenServer::accept);
    // Port 0 lets the system pick a free port, which loginRoot() reads back.
    server_.listen(QHostAddress(QHostAddress::LocalHost), 0);
}

FakeTokenServer::~FakeTokenServer() {
    server_.close();
    // The sockets are children of this object and outlive its members, so their handlers are cut
    // off before buffers_ and held_ are gone.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->disconnect(this);
}

QUrl FakeTokenServer::loginRoot() const {
    return QUrl(QStringLiteral("https://127.0.0.1:") + QString::number(server_.serverPort()));
}

QSslConfiguration FakeTokenServer::clientConfiguration() const {
    return GraphTestCertificate::shared().clientConfiguration();
}

void FakeTokenServer::scriptTokens(const QString& accessToken, const QString& refreshToken,
                                   int expiresIn, const QString& scope, const QString& idToken,
                                   bool held) {
    QJsonObject object{{QStringLiteral("access_token"), accessToken},
                       {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                       {QStringLiteral("expires_in"), expiresIn}};
    // Empty optional members are left out of the JSON rather than sent as empty strings.
    if (!refreshToken.isEmpty())
        object.insert(QStringLiteral("refresh_token"), refreshToken);
    if (!scope.isEmpty())
        object.insert(QStringLiteral("scope"), scope);
    if (!idToken.isEmpty())
        object.insert(QStringLiteral("id_token"), idToken);
    script({200, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json", held});
}

void FakeTokenServer::scriptError(int status, const QByteArray& body,
                                  const QByteArray& contentType) {
    script({status, body, contentType});
}

void FakeTokenServer::releaseHeld() {
    // held_ is emptied first, so a disconnect handler that runs during respond() cannot alter the
    // list being walked.
    const auto held = std::exchange(held_, {});
    for (const auto& [socket, reply] : held) {
        if (socket != nullptr && socket->state() == QAbstractSocket::ConnectedState)
            respond(socket, Reply{reply.status, reply.body, reply.contentType, false, false,
                                  reply.extraHeaders});
    }
}

QCoro::Task<void> FakeTokenServer::waitForRequests(int count) {
    // Checked again after each signal, since one signal stands for one request; returns at once if
    // enough have already arrived.
    while (requests_.size() < count)
        co_await qCoro(this, &FakeTokenServer::requestArrived);
}

void FakeTokenServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        buffers_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            for (auto& entry : held_) {
                // The entry stays with a null socket, which releaseHeld() skips.
                if (entry.first == socket)
                    entry.first = nullptr;
            }
            socket->deleteLater();
        });
    }
}

void FakeTokenServer::read(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = buffer.left(headEnd);
    const qsizetype length = headerValue(head, "Content-Length").toLongLong();
    // Part of the body is still on its way; the next readyRead tries again. With headEnd 100 and a
    // length of 30, 134 bytes are needed.
    if (buffer.size() < headEnd + 4 + length)
        return;

    Request request;
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    request.contentType = headerValue(head, "Content-Type");
    request.body = buffer.mid(headEnd + 4, length);
    request.fields = formFields(request.body);
    // Must come before any abort(), whose disconnected signal can remove the buffer this reference
    // points to.
    buffer.remove(0, headEnd + 4 + length);
    requests_.append(request);
    // Leaves the scripted replies in the queue for later requests.
    if (dropEveryConnection) {
        socket->abort();
        Q_EMIT requestArrived();
        return;
    }

    Reply reply =
        replies_.empty() ? Reply{500, "no reply scripted", "text/plain"} : replies_.front();
    if (!replies_.empty())
        replies_.pop_front();
    if (reply.drop)
        socket->abort();
    else if (reply.held)
        held_.append({socket, reply});
    else
        respond(socket, reply);
    // Emitted after the reply is dealt with, so a resumed test finds a held one already in held_.
    Q_EMIT requestArrived();
}

void FakeTokenServer::respond(QTcpSocket* socket, const Reply& reply) {
    socket->write("HTTP/1.1 " + QByteArray::number(reply.status) +
                  " Scripted\r\nContent-Type: " + reply.contentType +
                  "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                  "\r\nConnection: close\r\n" + reply.extraHeaders + "\r\n" + reply.body);
    // Closes only after the pending bytes are written, so each connection carries one reply.
    socket->disconnectFromHost();
}

QString makeIdToken(const QByteArray& claimsJson) {
    const auto part = [](const QByteArray& bytes) {
        return QString::fromLatin1(
            bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    // The trailing dot leaves the signature part empty while keeping the three-part token shape.
    return part(R"({"alg":"none","typ":"JWT"})") + u'.' + part(claimsJson) + u'.';
}

} // namespace orvo::test
