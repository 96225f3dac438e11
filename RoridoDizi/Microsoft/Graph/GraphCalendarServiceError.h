#pragma once

#include "platform/foundation/Error.h"

namespace orvo::core {

// A Teams meeting was asked for on a calendar that does not allow one.
class GraphCalendarServiceError : public Error {
public:
    enum class Kind { teamsNotAllowed };

    static GraphCalendarServiceError teamsNotAllowed();

    Kind kind() const { return kind_; }
    friend bool operator==(const GraphCalendarServiceError& a, const GraphCalendarServiceError& b) {
        return a.kind_ == b.kind_;
    }

private:
    explicit GraphCalendarServiceError(Kind kind);
    Kind kind_;
};

} // namespace orvo::core
