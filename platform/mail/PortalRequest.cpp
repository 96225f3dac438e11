/*
 * Subscribes to one D-Bus signal at a path worked out beforehand and keeps the first response code
 * that arrives. The constructor starts listening, follow() moves the subscription and the
 * destructor ends it. path_ names the current subscription, so it can be undone.
 */
#include "platform/mail/PortalRequest.h"

namespace orvo::platform {

namespace {

const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString responseSignal = QStringLiteral("Response");

// "/org/freedesktop/portal/desktop/request/SENDER/TOKEN", SENDER being our unique bus name
// without its colon and with dots as underscores.
QString expectedPath(const QDBusConnection& connection, const QString& handleToken) {
    // A bus name of ":1.42" becomes "1_42" in the path.
    QString sender = connection.baseService();
    sender.remove(u':');
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/' + handleToken;
}

} // namespace

const QString PortalRequest::portalService = QStringLiteral("org.freedesktop.portal.Desktop");

PortalRequest::PortalRequest(QDBusConnection connection, const QString& handleToken)
    : connection_(std::move(connection)) {
    // The parameter is moved from by now, so the member is read.
    listen(expectedPath(connection_, handleToken));
}

PortalRequest::~PortalRequest() {
    stopListening();
}

void PortalRequest::follow(const QString& path) {
    if (path == path_)
        return;
    stopListening();
    listen(path);
}

void PortalRequest::listen(const QString& path) {
    path_ = path;
    // With the service named, Qt delivers only what the portal's owner sends.
    connection_.connect(portalService, path_, requestInterface, responseSignal, this,
                        SLOT(handleResponse(uint, QVariantMap)));
}

void PortalRequest::stopListening() {
    connection_.disconnect(portalService, path_, requestInterface, responseSignal, this,
                           SLOT(handleResponse(uint, QVariantMap)));
}

void PortalRequest::handleResponse(uint response, const QVariantMap&) {
    if (response_)
        return;
    // Stored before the signal goes out, so a slot that reads response() finds the code; a second
    // answer changes nothing.
    response_ = response;
    Q_EMIT answered(response);
}

} // namespace orvo::platform
