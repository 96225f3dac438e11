/*
 * Puts a fixed prefix before the detail and stores the failure's kind and status.
 */
#include "platform/webservice/WebServiceError.h"

namespace orvo::platform {

WebServiceError::WebServiceError(Kind kind, QString detail, int status)
    : Error(QStringLiteral("web service request failed: ") + detail), kind_(kind), status_(status) {
}

} // namespace orvo::platform
