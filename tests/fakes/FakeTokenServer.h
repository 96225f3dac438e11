#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QSslServer>
#include <QString>
#include <QUrl>

#include <deque>
#include <map>

class QTcpSocket;

namespace orvo::test {

// A token endpoint on 127.0.0.1 speaking just enough HTTP/1.1 over TLS, with the test run's
// certificate (the one the fake Graph server presents): it answers each request with the next
// scripted reply, in order of arrival, and records what it was sent.
class FakeTokenServer : public QObject {
    Q_OBJECT

public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        // Held replies wait for release(); the others go out at once.
        bool held = false;
        // Closes the connection without answering.
        bool drop = false;
        // Further header lines, each ending in "\r\n".
        QByteArray extraHeaders;
    };

    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray contentType;
        QByteArray body;
        // The form fields in the order they were sent.
        QList<std::pair<QString, QString>> fields;

        QString field(const QString& name) const;
    };

    FakeTokenServer();
    ~FakeTokenServer() override;

    // https://127.0.0.1:<port>, in place of the identity platform's address.
    QUrl loginRoot() const;
    // Trusts this server's certificate and nothing else.
    QSslConfiguration clientConfiguration() const;

    void script(Reply reply) { replies_.push_back(std::move(reply)); }
    // A 200 answer with these members.
    void scriptTokens(const QString& accessToken, const QString& refreshToken = {},
                      int expiresIn = 3600, const QString& scope = {}, const QString& idToken = {},
                      bool held = false);
    void scriptError(int status, const QByteArray& body,
                     const QByteArray& contentType = "application/json");

    // Sends the held replies.
    void releaseHeld();
    // Resumes once `count` requests have arrived.
    QCoro::Task<void> waitForRequests(int count);

    const QList<Request>& requests() const { return requests_; }

    // While set, every request is recorded and its connection closed unanswered, whatever is
    // scripted.
    bool dropEveryConnection = false;

Q_SIGNALS:
    void requestArrived();

private:
    void accept();
    void read(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Reply& reply);

    std::deque<Reply> replies_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QList<std::pair<QTcpSocket*, Reply>> held_;
    QList<Request> requests_;
    // Last, so that its sockets go before the state their handlers touch.
    QSslServer server_;
};

// An identity token whose claims part holds `claims` (unsigned: the sign-in reads the
// claims only).
QString makeIdToken(const QByteArray& claimsJson);

} // namespace orvo::test
