#pragma once

#include "platform/foundation/Error.h"

namespace orvo::core {

// A delta chain that could not be followed to its end.
class GraphDeltaSyncError : public Error {
public:
    enum class Kind {
        unexpectedLink,   // a next or delta link away from the Graph service, or not https
        missingDeltaLink, // a chain that ended without "@odata.deltaLink"
        pageLimitReached, // a chain longer than the sync follows
    };

    explicit GraphDeltaSyncError(Kind kind);

    Kind kind() const { return kind_; }

    friend bool operator==(const GraphDeltaSyncError& a, const GraphDeltaSyncError& b) {
        return a.kind_ == b.kind_;
    }

private:
    Kind kind_;
};

} // namespace orvo::core
