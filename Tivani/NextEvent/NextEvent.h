#pragma once

#include "RoridoDizi/Events/EventModel.h"

#include <vector>

namespace orvo::app {

// Which items a next-event model follows.
enum class NextEventType { event, reminder };

// The event a next-event item shows now.
struct NextEvent {
    // One of the fetched events, or a group event (empty id) standing for `grouped`.
    core::EventModel event;
    // Every chosen event starting at the same moment, by id; one when the event stands alone.
    std::vector<core::EventModel> grouped;
    // Now, to the second, is not before the start.
    bool isInProgress = false;

    friend bool operator==(const NextEvent&, const NextEvent&) = default;
};

} // namespace orvo::app
