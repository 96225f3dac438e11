#pragma once

#include "platform/foundation/Error.h"

#include <QString>

namespace orvo::app {

// A refusal of the application's own, with the message it shows as it stands.
class UnexpectedError : public Error {
public:
    explicit UnexpectedError(QString message) : Error(std::move(message)) {}

    friend bool operator==(const UnexpectedError& a, const UnexpectedError& b) {
        return a.message() == b.message();
    }
};

} // namespace orvo::app
