/*
 * Pins down when an EventUpdate is empty, when it counts as a time change, and what makes two
 * updates equal. Updates are built by naming just the fields to set, and the table shows that a
 * set field counts as a change even when its value is an empty title, an empty alert list or a
 * false flag. The first test puts one table through both predicates, and the second compares whole
 * updates.
 */
#include "RoridoDizi/Events/EventUpdate.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::test::utc;
using orvo::test::zone;

namespace {

TEST(EventUpdate, EmptinessAndTimeChanges) {
    struct Case {
        const char* what;
        EventUpdate update;
        bool isEmpty;
        // True for a new start or end alone; the all-day flag and the zone make an update
        // non-empty without being a time change.
        bool changesTime;
    } cases[] = {
        {"nothing", EventUpdate{}, true, false},
        {"an added attendee",
         EventUpdate{.addedAttendees = {{std::nullopt, QStringLiteral("a@example.com")}}}, false,
         false},
        {"a title, even the same one", EventUpdate{.title = QStringLiteral("Planning")}, false,
         false},
        {"an empty title", EventUpdate{.title = QString()}, false, false},
        {"only the all-day flag", EventUpdate{.isAllDay = false}, false, false},
        {"only the zone", EventUpdate{.timeZone = zone("Europe/Prague")}, false, false},
        {"only the start", EventUpdate{.start = utc(2026, 3, 10, 9)}, false, true},
        {"only the end", EventUpdate{.end = utc(2026, 3, 10, 10)}, false, true},
        {"removing the repetition", EventUpdate{.recurrence = EventRecurrenceUpdate::remove()},
         false, false},
        {"an empty alert list", EventUpdate{.alertOffsets = std::vector<double>{}}, false, false},
        {"the Teams flag off", EventUpdate{.isTeamsMeeting = false}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.update.isEmpty(), c.isEmpty) << c.what;
        EXPECT_EQ(c.update.changesTime(), c.changesTime) << c.what;
    }
}

TEST(EventUpdate, EqualityComparesEveryFieldInOrder) {
    const EventUpdate alerts{.alertOffsets = std::vector<double>{-900, -60}};
    EXPECT_EQ(alerts, (EventUpdate{.alertOffsets = std::vector<double>{-900, -60}}));
    // Offsets are compared by position, so the same two values in another order make a different
    // update.
    EXPECT_NE(alerts, (EventUpdate{.alertOffsets = std::vector<double>{-60, -900}}));
    // Removing the repetition is a value of its own, distinct from leaving recurrence unset.
    EXPECT_NE(EventUpdate{.recurrence = EventRecurrenceUpdate::remove()}, EventUpdate{});
    EXPECT_NE(EventUpdate{.recurrence = EventRecurrenceUpdate::remove()},
              EventUpdate{.recurrence = EventRecurrenceUpdate::set(EventRecurrence::daily())});
    EXPECT_NE(EventUpdate{.timeZone = zone("Europe/Prague")}, EventUpdate{.timeZone = zone("UTC")});
}

} // namespace
