#pragma once

namespace orvo::core {

// Whether an edit or deletion of one occurrence of a series applies to that occurrence alone
// or to it and every later one.
enum class EventDeletionScope { thisEvent, futureEvents };

} // namespace orvo::core
