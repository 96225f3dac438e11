/*
 * Checks how an event becomes the fields of an editor: EditableEventFields::of trims the texts,
 * settles the time zone, moves an all-day end back to the start of its last day and recognises a
 * Teams meeting by its link. The tests start from sample and change only what their cases need.
 * The dates lie around the spring clock change in Prague, where a day is shorter than 24 hours.
 */
#include "Tivani/EventEditor/EditableEventFields.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using platform::Calendar;
using platform::Date;
using test::gregorian;
using test::wallTime;

const Calendar prague = gregorian("Europe/Prague");

// Leaves the link and the time zone unset, so the plain case also covers what the fields hold when
// the event lacks them.
core::EventModel sample() {
    core::EventModel event;
    event.id = QStringLiteral("local-1");
    event.title = QStringLiteral("  Review \n");
    event.start = wallTime(prague, 2026, 3, 29, 9);
    event.end = wallTime(prague, 2026, 3, 29, 10);
    event.location = QStringLiteral(" Room 4 ");
    event.notes = QStringLiteral("\nAgenda\n");
    return event;
}

TEST(EditableEventFields, TrimsTextsAndFallsBackToTheCalendarsZone) {
    const EditableEventFields fields = EditableEventFields::of(sample(), prague);
    EXPECT_EQ(fields.title, QStringLiteral("Review"));
    EXPECT_EQ(fields.location, QStringLiteral("Room 4"));
    EXPECT_EQ(fields.notes, QStringLiteral("Agenda"));
    // An event without a link gives an empty text.
    EXPECT_EQ(fields.url, QString());
    EXPECT_EQ(fields.timeZoneIdentifier, QStringLiteral("Europe/Prague"));
    EXPECT_EQ(fields.end, sample().end);
    EXPECT_FALSE(fields.isTeams);
}

// The last day must be found by calendar days, not by taking off 24 hours. 29 March has only 23,
// so 24 hours before midnight on the 30th is 23:00 on the 28th, a day too early. An event with no
// length keeps its day and does not slip back to the 27th.
TEST(EditableEventFields, AnAllDayEndIsTheStartOfItsLastDay) {
    // 29 March is the day the clocks go forward in Prague.
    struct Case {
        const char* what;
        Date end;
        Date lastDay;
    } cases[] = {
        {"the store's end, the midnight after the last day", wallTime(prague, 2026, 3, 30),
         wallTime(prague, 2026, 3, 29)},
        {"one day, ending at the next midnight", wallTime(prague, 2026, 3, 29),
         wallTime(prague, 2026, 3, 28)},
        {"an end at the last moment of the last day", wallTime(prague, 2026, 3, 29, 23, 59, 59),
         wallTime(prague, 2026, 3, 29)},
        {"no length", wallTime(prague, 2026, 3, 28), wallTime(prague, 2026, 3, 28)},
    };
    for (const Case& c : cases) {
        core::EventModel event = sample();
        event.isAllDay = true;
        event.start = wallTime(prague, 2026, 3, 28);
        event.end = c.end;
        // A zone unlike the calendar's shows that the event's own zone is kept as the identifier
        // while the days are still counted in Prague.
        event.timeZone = test::zone("America/Sao_Paulo");
        const EditableEventFields fields = EditableEventFields::of(event, prague);
        EXPECT_EQ(fields.end, c.lastDay) << c.what;
        EXPECT_EQ(fields.timeZoneIdentifier, QStringLiteral("America/Sao_Paulo")) << c.what;
    }
}

TEST(EditableEventFields, TeamsOnlyWhenTheEventsMeetingLinkIsTeams) {
    struct Case {
        const char* what;
        std::optional<QUrl> url;
        std::optional<QString> notes;
        bool isTeams;
    } cases[] = {
        {"Teams link", QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3a1")),
         std::nullopt, true},
        {"Teams link in the notes", std::nullopt,
         QStringLiteral("Join: https://teams.microsoft.com/l/meetup-join/19%3a1"), true},
        {"another service", QUrl(QStringLiteral("https://zoom.us/j/123")), std::nullopt, false},
        {"an ordinary link", QUrl(QStringLiteral("https://example.com/")), std::nullopt, false},
    };
    for (const Case& c : cases) {
        core::EventModel event = sample();
        // Both places a link can come from are overwritten, so nothing from sample can decide the
        // result.
        event.url = c.url;
        event.notes = c.notes;
        EXPECT_EQ(EditableEventFields::of(event, prague).isTeams, c.isTeams) << c.what;
    }
}

} // namespace
} // namespace orvo::app
