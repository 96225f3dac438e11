#include "platform/websignin/LoopbackRedirectListener.h"

#include "platform/async/AsyncConventions.h"
#include "platform/websignin/WebSignInError.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace orvo::platform {
namespace {

const QByteArray headEnd = QByteArrayLiteral("\r\n\r\n");

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return QByteArrayLiteral("OK");
    case 400:
        return QByteArrayLiteral("Bad Request");
    case 404:
        return QByteArrayLiteral("Not Found");
    case 405:
        return QByteArrayLiteral("Method Not Allowed");
    default:
        return QByteArrayLiteral("Error");
    }
}

// A page that loads nothing and runs nothing, whatever is put into it.
QByteArray pageBody(const QString& text) {
    return QByteArrayLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                             "<title>Orvo Calendar</title></head><body><p>") +
           text.toHtmlEscaped().toUtf8() + QByteArrayLiteral("</p></body></html>");
}

struct RequestLine {
    QByteArray method;
    QByteArray target;
};

// Expects a head that holds a line end, as readRequest() ensures. "GET /path?x=1 HTTP/1.1" gives
// three parts; a doubled space gives four and is refused. The target must begin with "/" because
// handleRequest() appends it right after the port, where leading digits would change the port
// number.
std::optional<RequestLine> parseRequestLine(const QByteArray& head) {
    const qsizetype lineEnd = head.indexOf("\r\n");
    const QList<QByteArray> parts = head.left(lineEnd).split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.") || !parts[1].startsWith('/'))
        return std::nullopt;
    return RequestLine{parts[0], parts[1]};
}

} // namespace

LoopbackRedirectListener::LoopbackRedirectListener(QString pageText, QString failurePageText,
                                                   Limits limits)
    : pageText_(std::move(pageText)), failurePageText_(std::move(failurePageText)),
      limits_(limits) {
    // Never "localhost": a name could resolve to another interface.
    if (!server_.listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        throw WebSignInError(WebSignInError::Kind::listenFailed,
                             QStringLiteral("cannot listen on 127.0.0.1: ") +
                                 server_.errorString());
    }
    // Port 0 above lets the system choose a free one. It is stored because the server reports 0
    // once closed, while redirectUri() and handleRequest() use the number.
    port_ = server_.serverPort();
    // Bounds only the connections not yet taken from the server; admit() bounds those in pending_.
    server_.setMaxPendingConnections(limits_.maxOpenConnections);
    connect(&server_, &QTcpServer::newConnection, this,
            &LoopbackRedirectListener::acceptConnections);
}

LoopbackRedirectListener::~LoopbackRedirectListener() = default;

QString LoopbackRedirectListener::redirectUri() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(port_) +
           QLatin1String(redirectPath);
}

QCoro::Task<QUrl> LoopbackRedirectListener::waitForRedirect(std::chrono::milliseconds timeout,
                                                            CancellationToken token) {
    assertMainThread();
    const QPointer self(this);
    // The wait is skipped when the redirect is already here or the token is already cancelled.
    if (!redirect_ && !token.isCancelled()) {
        Wakeup wakeup;
        // The redirect, the timer and the token can each end the wait. None says which it was; the
        // state is examined afterwards instead.
        waiting_ = wakeup.remote();
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [remote = wakeup.remote()] { remote.wake(); });
        timer.start(timeout);
        const auto registration =
            token.onCancel([remote = wakeup.remote()] { remote.wakeLater(); });
        co_await wakeup.wait();
    }
    // The listener may have been destroyed during the suspension, so this comes before any use of
    // a member.
    if (!self)
        throw Cancelled();
    waiting_.reset();
    // A redirect that has arrived wins over a time-out or cancellation at the same moment.
    if (redirect_)
        co_return *redirect_;
    stopListening();
    // Cancellation is reported ahead of the time-out, which is what remains when neither of the
    // others applies.
    token.throwIfCancelled();
    throw WebSignInError(WebSignInError::Kind::timedOut,
                         QStringLiteral("no sign-in redirect arrived in time"));
}

void LoopbackRedirectListener::acceptConnections() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        // Connections still queued when the redirect was accepted are closed without an answer.
        if (redirect_) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        admit(socket);
    }
}

void LoopbackRedirectListener::admit(QTcpSocket* socket) {
    // Refusing the newcomer would let a few idle connections keep the redirect out until they
    // time out; the oldest one gives way instead, and the browser's request is never the oldest
    // for long, since it comes whole at once.
    while (!pending_.empty() &&
           static_cast<int>(pending_.size()) >= std::max(limits_.maxOpenConnections, 1))
        drop(pending_.front().socket);
    // The one extra byte lets readRequest() tell a request over the limit from one that just fills
    // it.
    socket->setReadBufferSize(limits_.maxRequestBytes + 1);
    // Listed before the signals are connected, since readRequest() and the deadline ignore a
    // socket that is not in the list.
    pending_.push_back({socket, {}});
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        forget(socket);
        socket->deleteLater();
    });
    // Runs from admission and is not extended by arriving bytes, so a slow sender cannot hold its
    // place. As the socket's child it goes with the socket, and it leaves an answered one alone.
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, socket] {
        if (pendingRequest(socket) != nullptr)
            drop(socket);
    });
    deadline->start(limits_.requestTimeout);
    // Bytes that came before readyRead was connected might not be signalled again.
    if (socket->bytesAvailable() > 0)
        readRequest(socket);
}

// The pointer is good only until pending_ changes: admit(), forget() and drop() can move or remove
// the entry.
LoopbackRedirectListener::PendingRequest*
LoopbackRedirectListener::pendingRequest(QTcpSocket* socket) {
    const auto found =
        std::find_if(pending_.begin(), pending_.end(),
                     [socket](const auto& pending) { return pending.socket == socket; });
    return found == pending_.end() ? nullptr : &*found;
}

void LoopbackRedirectListener::forget(QTcpSocket* socket) {
    std::erase_if(pending_, [socket](const auto& pending) { return pending.socket == socket; });
}

void LoopbackRedirectListener::readRequest(QTcpSocket* socket) {
    PendingRequest* pending = pendingRequest(socket);
    if (pending == nullptr)
        return;
    QByteArray& buffer = pending->received;
    // With a limit of 100 bytes and 60 already held, at most 41 more are read; a buffer of 101
    // without the end of a head is too large.
    buffer += socket->read(limits_.maxRequestBytes + 1 - buffer.size());
    const qsizetype end = buffer.indexOf(headEnd);
    if (end < 0) {
        // No browser sends a redirect this large: the connection is dropped unanswered.
        if (buffer.size() > limits_.maxRequestBytes)
            drop(socket);
        return;
    }
    // A copy, because answering removes the entry that owns the buffer. Anything after the blank
    // line is ignored.
    const QByteArray head = buffer.left(end + headEnd.size());
    handleRequest(socket, head);
}

void LoopbackRedirectListener::handleRequest(QTcpSocket* socket, const QByteArray& head) {
    const auto line = parseRequestLine(head);
    if (!line) {
        answer(socket, 400);
        return;
    }
    if (line->method != "GET") {
        answer(socket, 405, QByteArrayLiteral("Allow: GET\r\n"));
        return;
    }
    // Built from the listener's own address and the request's target; the Host header plays no
    // part.
    const QUrl url = QUrl::fromEncoded(QByteArrayLiteral("http://127.0.0.1:") +
                                           QByteArray::number(port_) + line->target,
                                       QUrl::StrictMode);
    if (!url.isValid()) {
        answer(socket, 400);
        return;
    }
    // Other requests a browser may make by itself, such as for an icon, end here without
    // disturbing the wait.
    if (url.path() != QLatin1String(redirectPath)) {
        answer(socket, 404);
        return;
    }
    // The first "state" item counts, as the sign-in reads it; only an exact match is taken.
    const QUrlQuery query(url);
    // While no state is expected, no redirect is accepted, not even one with an empty state.
    const bool stateMatches =
        !expectedState_.isEmpty() && query.hasQueryItem(QStringLiteral("state")) &&
        query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) == expectedState_;
    if (!stateMatches) {
        answer(socket, 400);
        return;
    }
    acceptRedirect(socket, url);
}

// Each line in extraHeaders must end with "\r\n", as "Allow: GET\r\n" does, because the next
// "\r\n" closes the head. Taking the socket off the list first keeps the deadline and
// stopListening() from cutting off the answer; its disconnected handler stays connected to delete
// it.
void LoopbackRedirectListener::answer(QTcpSocket* socket, int status,
                                      const QByteArray& extraHeaders, const QString& pageText) {
    forget(socket);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    const QByteArray body = status == 200 ? pageBody(pageText)
                                          : QByteArray::number(status) + ' ' + reasonPhrase(status);
    const QByteArray contentType = status == 200 ? QByteArrayLiteral("text/html; charset=utf-8")
                                                 : QByteArrayLiteral("text/plain; charset=utf-8");
    socket->write(QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(status) + ' ' +
                  reasonPhrase(status) + "\r\nContent-Type: " + contentType +
                  "\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nContent-Security-Policy: default-src 'none'"
                  "\r\nReferrer-Policy: no-referrer"
                  "\r\nCache-Control: no-store"
                  "\r\nX-Content-Type-Options: nosniff"
                  "\r\nConnection: close\r\n" +
                  extraHeaders + "\r\n" + body);
    // Handed to the system now: the sign-in may end, and this listener and its sockets with
    // it, before the event loop would have sent it, and the browser would show an empty reply.
    socket->flush();
    // Closes once the answer has been written; the socket deletes itself when disconnected.
    socket->disconnectFromHost();
}

// The handlers are disconnected first, as abort() would otherwise run the disconnected one in the
// middle of this call. Deletion is deferred because this can run inside a signal of the socket or
// of its timer.
void LoopbackRedirectListener::drop(QTcpSocket* socket) {
    forget(socket);
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void LoopbackRedirectListener::acceptRedirect(QTcpSocket* socket, QUrl redirect) {
    // The page never repeats the error's text: only that the sign-in did not succeed.
    const bool failed = QUrlQuery(redirect).hasQueryItem(QStringLiteral("error"));
    // Stored before the wake-up, since waitForRedirect() looks here to learn why it was woken.
    redirect_ = std::move(redirect);
    answer(socket, 200, {}, failed ? failurePageText_ : pageText_);
    // Must follow answer(), which takes this socket off the list; in the other order its page
    // would be aborted with the remaining requests.
    stopListening();
    // Empty when the redirect came before anyone waited; clearing it here means one wake-up at
    // most.
    if (waiting_)
        std::exchange(waiting_, std::nullopt)->wakeLater();
}

void LoopbackRedirectListener::stopListening() {
    server_.close();
    // Requests still on their way are dropped: the sign-in has what it needs, or has ended.
    const auto sockets = std::exchange(pending_, {});
    for (const PendingRequest& pending : sockets)
        drop(pending.socket);
}

} // namespace orvo::platform
