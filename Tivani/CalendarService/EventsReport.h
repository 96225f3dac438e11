#pragma once

#include "RoridoDizi/Events/EventModel.h"

#include <QSet>
#include <QString>

#include <vector>

namespace orvo::app {

// The events of a read, and the requested calendars (application ids) whose events are
// known to be missing or incomplete in it, so that a screen marks them instead of showing
// them empty.
struct EventsReport {
    std::vector<core::EventModel> events;
    QSet<QString> missing;

    friend bool operator==(const EventsReport&, const EventsReport&) = default;
};

} // namespace orvo::app
