/*
 * Builds an EventModel for the layout tests from a title and two times, with defaults for type and
 * calendar.
 */
#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

namespace orvo::test {

inline core::EventModel event(QString title, platform::Date start, platform::Date end,
                              core::EventType type = core::EventType::event(core::EventStatus::accepted),
                              QString calendarId = QStringLiteral("home")) {
    core::EventModel model;
    // Copied before the next line moves the title away; events with equal titles share an id.
    model.id = title;
    model.title = std::move(title);
    model.start = start;
    model.end = end;
    model.type = type;
    model.calendar.id = calendarId;
    model.calendar.title = std::move(calendarId);
    return model;
}

} // namespace orvo::test
