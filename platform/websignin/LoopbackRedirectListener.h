#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Wakeup.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <optional>
#include <vector>

class QTcpSocket;

namespace orvo::platform {

// How much a redirect listener accepts before it drops a connection.
struct LoopbackRedirectLimits {
    qsizetype maxRequestBytes = 8 * 1024;
    // When one more arrives, the oldest connection still without a whole request gives way.
    int maxOpenConnections = 16;
    // A browser sends its request as soon as it has connected; a connection that has not
    // delivered a whole request by then is dropped.
    std::chrono::milliseconds requestTimeout{10'000};
};

// The one-shot web server on 127.0.0.1 that receives the browser's redirect at the end of a
// web sign-in: "http://127.0.0.1:<port>/auth", the port chosen by the system.
//
// Only "GET /auth" carrying the expected "state" ends the wait; any other request is answered
// with an error status and ignored, so a stray or forged request can neither end nor spoil the
// sign-in. No answer echoes what was sent or refers to anything outside itself. Requests are
// capped in size and in time, and connections in number, in such a way that idle local
// connections can never keep the browser's redirect out. The listener stops listening as soon
// as the redirect has arrived, or the wait has been cancelled or has timed out.
class LoopbackRedirectListener : public QObject {
    Q_OBJECT

public:
    using Limits = LoopbackRedirectLimits;

    static constexpr const char* redirectPath = "/auth";

    // Starts listening. `pageText` is the plain text of the page shown in the browser after the
    // redirect, `failurePageText` the one shown instead when the redirect ends the sign-in with
    // an error. Throws WebSignInError (listenFailed) when no port can be opened.
    LoopbackRedirectListener(QString pageText, QString failurePageText, Limits limits = {});
    ~LoopbackRedirectListener() override;

    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>/auth": the same text goes to the authorisation request and to
    // the token request.
    QString redirectUri() const;
    bool isListening() const { return server_.isListening(); }

    // The "state" a redirect must carry; set before the browser is sent to the sign-in page.
    void expectState(QString state) { expectedState_ = std::move(state); }

    // Resumes with the full redirect URL (query included) once it has arrived; at once when it
    // already has. Throws WebSignInError (timedOut) after `timeout`, and Cancelled when `token`
    // is cancelled first. Await it once, on the main thread.
    QCoro::Task<QUrl> waitForRedirect(std::chrono::milliseconds timeout,
                                      CancellationToken token = {});

private:
    // A connection whose request has not fully arrived, and what has.
    struct PendingRequest {
        QTcpSocket* socket;
        QByteArray received;
    };

    void acceptConnections();
    void admit(QTcpSocket* socket);
    PendingRequest* pendingRequest(QTcpSocket* socket);
    void forget(QTcpSocket* socket);
    void readRequest(QTcpSocket* socket);
    void handleRequest(QTcpSocket* socket, const QByteArray& head);
    void answer(QTcpSocket* socket, int status, const QByteArray& extraHeaders = {},
                const QString& pageText = {});
    void drop(QTcpSocket* socket);
    void acceptRedirect(QTcpSocket* socket, QUrl redirect);
    void stopListening();

    QString pageText_;
    QString failurePageText_;
    Limits limits_;
    QTcpServer server_;
    quint16 port_ = 0;
    QString expectedState_;
    // Oldest first.
    std::vector<PendingRequest> pending_;
    std::optional<QUrl> redirect_;
    std::optional<Wakeup::Remote> waiting_;
};

} // namespace orvo::platform
