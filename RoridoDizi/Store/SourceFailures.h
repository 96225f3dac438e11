#pragma once

#include "RoridoDizi/Sources/CalendarSourceKind.h"

#include <exception>
#include <map>

namespace orvo::core {

// What each failed source threw during one read, unchanged, so that a caller can rethrow
// the error of the source it depends on.
using SourceFailures = std::map<CalendarSourceKind, std::exception_ptr>;

} // namespace orvo::core
