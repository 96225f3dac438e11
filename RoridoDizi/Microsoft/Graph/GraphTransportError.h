#pragma once

#include "platform/foundation/Error.h"

#include <QNetworkReply>

namespace orvo::core {

// A Graph request that got no HTTP answer: offline, refused, timed out, or a TLS peer that
// could not be verified. Never repeated by the client.
class GraphTransportError : public Error {
public:
    GraphTransportError(QNetworkReply::NetworkError code, const QString& detail);

    QNetworkReply::NetworkError code() const { return code_; }

private:
    QNetworkReply::NetworkError code_;
};

} // namespace orvo::core
