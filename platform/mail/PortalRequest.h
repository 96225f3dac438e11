#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvo::platform {

// One request of the desktop portal: the portal answers a call with the path of a request
// object and later sends that object's `Response`. Listening starts before the call, at the
// path the portal is bound to use, so an early answer is not missed; an answer that came before
// anyone awaited it is kept.
class PortalRequest : public QObject {
    Q_OBJECT

public:
    static const QString portalService;

    // The handle token names the request; the path follows from it and our bus name.
    PortalRequest(QDBusConnection connection, const QString& handleToken);
    ~PortalRequest() override;

    // Listens at the path the portal returned when it is not the expected one.
    void follow(const QString& path);
    const std::optional<uint>& response() const { return response_; }

Q_SIGNALS:
    // 0: done; 1: cancelled by the user; 2: ended otherwise.
    void answered(uint response);

private Q_SLOTS:
    void handleResponse(uint response, const QVariantMap& results);

private:
    void listen(const QString& path);
    void stopListening();

    QDBusConnection connection_;
    QString path_;
    std::optional<uint> response_;
};

} // namespace orvo::platform
