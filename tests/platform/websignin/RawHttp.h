#pragma once

#include <QByteArray>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QTcpSocket>

#include <chrono>

namespace orvo::test {

// Sends `request` as it stands to 127.0.0.1:`port` and returns everything the peer writes
// until it closes the connection (or five seconds pass without that).
inline QCoro::Task<QByteArray> sendRawHttp(quint16 port, QByteArray request) {
    QTcpSocket socket;
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (socket.state() != QAbstractSocket::ConnectedState)
        co_await qCoro(&socket, &QTcpSocket::connected, std::chrono::seconds(5));
    socket.write(request);
    if (socket.state() == QAbstractSocket::ConnectedState)
        co_await qCoro(&socket, &QTcpSocket::disconnected, std::chrono::seconds(5));
    answer += socket.readAll();
    co_return answer;
}

inline int statusOf(const QByteArray& answer) {
    return answer.mid(9, 3).toInt();
}

} // namespace orvo::test
