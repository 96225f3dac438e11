/*
 * Builds the error's message from a Portuguese or English sentence followed by the detail, and
 * keeps the network code separately.
 */
#include "RoridoDizi/Microsoft/Graph/GraphTransportError.h"

#include "RoridoDizi/L10n.h"

namespace orvo::core {

GraphTransportError::GraphTransportError(QNetworkReply::NetworkError code, const QString& detail)
    : Error(L10n::text(QStringLiteral("Não foi possível contactar a Microsoft 365: "),
                       QStringLiteral("Could not reach Microsoft 365: ")) +
            detail),
      code_(code) {}

} // namespace orvo::core
