#pragma once

#include "RoridoDizi/Microsoft/Auth/TokenResponse.h"
#include "platform/async/Cancellation.h"
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <map>
#include <optional>

class QNetworkAccessManager;

namespace orvo::core {

// The token endpoint could not be reached or did not answer: no connection, a TLS failure, a
// time-out. The message names the failure, never the request.
class TokenTransportError : public Error {
public:
    explicit TokenTransportError(const QString& reason);
};

// The form body of a token request: the parameters sorted by name, each value
// percent-encoded except ASCII letters, digits and "-", ".", "_", "~", joined by "&".
QByteArray tokenRequestBody(const std::map<QString, QString>& parameters);

// Posts one token request (a public client: "client_id" is added, no secret exists) and reads
// the answer. Status 200 gives the token response (a malformed one throws
// platform::JsonError); any other status throws the mapped OAuth error, or "http_<status>"
// with the body's first line when the body is no OAuth error. A transport failure throws
// TokenTransportError; a cancelled `token` throws platform::Cancelled.
//
// The request is sent only over https, never follows a redirect, times out after 60
// seconds, and its answer is capped in size. Nothing of it is logged. `tls` replaces the
// system's TLS settings (tests trust their own server's certificate with it).
QCoro::Task<TokenResponse> requestToken(QNetworkAccessManager* network, QUrl tokenURL,
                                        QString clientId, std::map<QString, QString> parameters,
                                        platform::CancellationToken token = {},
                                        std::optional<QSslConfiguration> tls = std::nullopt);

} // namespace orvo::core
