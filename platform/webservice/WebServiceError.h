#pragma once

#include "platform/foundation/Error.h"

namespace orvo::platform {

// A request to an outside web service that gave no usable answer. The message is an English
// diagnostic that never holds the request's address or query: both can carry what the user
// typed (a meeting place, a position).
class WebServiceError : public Error {
public:
    enum class Kind {
        // The address is not one the client may send to (not https, outside the loopback).
        refusedAddress,
        // No answer arrived: no connection, a time-out, a TLS failure.
        transport,
        // The service answered with a status outside 2xx.
        httpStatus,
        // The answer was larger than the client accepts.
        tooLarge,
    };

    WebServiceError(Kind kind, QString detail, int status = 0);

    Kind kind() const { return kind_; }
    // The HTTP status for `httpStatus`, else 0.
    int status() const { return status_; }

private:
    Kind kind_;
    int status_;
};

} // namespace orvo::platform
