#pragma once

#include "platform/foundation/Error.h"

namespace orvo::core {

// A snapshot that has no file form: one of its instants lies outside the years the date
// text can hold. Nothing is written then, and the previous file stays.
class SnapshotEncodingError : public Error {
public:
    using Error::Error;
};

} // namespace orvo::core
