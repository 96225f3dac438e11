/*
 * Checks the rules for what a user may change on an event: whether it can be edited or dragged,
 * whether a series offers a choice of scope, and which scope an update ends up with. The edit,
 * drag and offer tests build on one event that passes the edit rule, so a refusal comes from the
 * fields changed since. The remaining tests cover the language of a warning and the copy with new
 * times that a move produces.
 */
#include "RoridoDizi/Events/EventEditing.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::test::gregorian;
using orvo::test::wallTime;

namespace {

const Calendar prague = gregorian("Europe/Prague", "cs_CZ");

Participant person(const char* name, bool organizer, bool me) {
    return Participant{QString::fromLatin1(name), EventStatus::accepted, organizer, me,
                       std::nullopt};
}

// The last two calendar flags are isSubscribed and allowsContentModifications. With the event type
// and no participants they make canEdit true, which the tables take as their starting point.
EventModel editableEvent() {
    EventModel event;
    event.id = QStringLiteral("E1");
    event.start = wallTime(prague, 2026, 3, 10, 9);
    event.end = wallTime(prague, 2026, 3, 10, 10);
    event.type = EventType::event(EventStatus::accepted);
    event.calendar = CalendarModel{QStringLiteral("C1"),
                                   {QStringLiteral("Local"), std::nullopt},
                                   QStringLiteral("Home"),
                                   CalendarColor::systemGreen,
                                   false,
                                   true};
    return event;
}

// Editing needs the event type, a calendar that is not subscribed and allows changes, and no
// organiser other than the user. Attendees alone do not block it: with Ana and the user listed but
// nobody marked as organiser, the event stays editable.
TEST(EventEditing, CanEdit) {
    struct Case {
        const char* what;
        void (*change)(EventModel&);
        bool canEdit;
    } cases[] = {
        {"own calendar, no attendees", [](EventModel&) {}, true},
        {"subscribed calendar", [](EventModel& e) { e.calendar.isSubscribed = true; }, false},
        {"read-only calendar", [](EventModel& e) { e.calendar.allowsContentModifications = false; },
         false},
        {"reminder", [](EventModel& e) { e.type = EventType::reminder(false); }, false},
        {"birthday", [](EventModel& e) { e.type = EventType::birthday(); }, false},
        {"attendees without organizer",
         [](EventModel& e) {
             e.participants = {person("Ana", false, false), person("Me", false, true)};
         },
         true},
        {"organised by the user",
         [](EventModel& e) {
             e.participants = {person("Ana", false, false), person("Me", true, true)};
         },
         true},
        {"organised by someone else",
         [](EventModel& e) {
             e.participants = {person("Ana", true, false), person("Me", false, true)};
         },
         false},
    };
    for (const auto& c : cases) {
        EventModel event = editableEvent();
        c.change(event);
        EXPECT_EQ(EventEditing::canEdit(event), c.canEdit) << c.what;
    }
}

// A drag needs start and end on one day, where an end at exactly midnight still belongs to the day
// before: 23:00 to 00:00 can be dragged, 23:00 to 00:30 cannot. An end equal to the start is
// accepted.
TEST(EventEditing, CanDragOnlyTimedSingleDayEvents) {
    const auto at = [](int day, int hour, int minute = 0) {
        return wallTime(prague, 2026, 3, day, hour, minute);
    };
    struct Case {
        const char* what;
        Date start, end;
        bool isAllDay;
        bool canDrag;
    } cases[] = {
        {"ordinary", at(10, 9), at(10, 10), false, true},
        {"until midnight", at(10, 23), at(11, 0), false, true},
        {"past midnight", at(10, 23), at(11, 0, 30), false, false},
        {"end equal to start", at(10, 9), at(10, 9), false, true},
        {"all day", at(10, 0), at(11, 0), true, false},
    };
    for (const auto& c : cases) {
        EventModel event = editableEvent();
        event.start = c.start;
        event.end = c.end;
        event.isAllDay = c.isAllDay;
        EXPECT_EQ(EventEditing::canDrag(event, prague), c.canDrag) << c.what;
    }
    // The times would allow a drag here, so the refusal comes from the calendar.
    EventModel subscribed = editableEvent();
    subscribed.calendar.isSubscribed = true;
    EXPECT_FALSE(EventEditing::canDrag(subscribed, prague));
}

TEST(EventEditing, RecurrenceScopeIsOfferedForLocalSeriesOnly) {
    EventModel event = editableEvent();
    EXPECT_FALSE(EventEditing::offersRecurrenceScope(event));
    event.hasRecurrenceRules = true;
    EXPECT_TRUE(EventEditing::offersRecurrenceScope(event));
    // The ms: prefix marks an event from the Microsoft source, where the choice is not offered
    // even though the recurrence flag is still set.
    event.id = QStringLiteral("ms:E1");
    EXPECT_FALSE(EventEditing::offersRecurrenceScope(event));
}

TEST(EventEditing, ChangingTheRepetitionAlwaysAppliesToFutureEvents) {
    // Setting and removing a rule both count as a change of repetition and widen thisEvent to
    // futureEvents. titleOnly leaves recurrence at its default, so the requested scope passes
    // through unchanged.
    const EventUpdate removal{.recurrence = EventRecurrenceUpdate::remove()};
    const EventUpdate newRule{.recurrence = EventRecurrenceUpdate::set(EventRecurrence::weekly())};
    const EventUpdate titleOnly{.title = QStringLiteral("New")};
    EXPECT_EQ(EventEditing::effectiveScope(EventDeletionScope::thisEvent, removal),
              EventDeletionScope::futureEvents);
    EXPECT_EQ(EventEditing::effectiveScope(EventDeletionScope::thisEvent, newRule),
              EventDeletionScope::futureEvents);
    EXPECT_EQ(EventEditing::effectiveScope(EventDeletionScope::thisEvent, titleOnly),
              EventDeletionScope::thisEvent);
    EXPECT_EQ(EventEditing::effectiveScope(EventDeletionScope::futureEvents, titleOnly),
              EventDeletionScope::futureEvents);
}

TEST(EventEditing, SeriesWarningFollowsTheLanguage) {
    {
        // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG in the usual lookup, so they
        // are cleared to let LANG decide. The block ends this object's life before the second
        // environment is set up.
        orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                                  {"LC_ALL", nullptr},
                                                  {"LC_MESSAGES", nullptr},
                                                  {"LANG", "pt_BR.UTF-8"}};
        EXPECT_EQ(
            EventEditing::seriesExceptionsWarning(),
            QStringLiteral(
                "Se alguma ocorrência desta série foi alterada à parte, o Exchange pode descartar "
                "essa alteração."));
    }
    orvo::test::ScopedEnvironment environment{
        {"LANGUAGE", nullptr}, {"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", nullptr}};
    EXPECT_EQ(
        EventEditing::seriesExceptionsWarning(),
        QStringLiteral(
            "If any occurrence in this series was changed on its own, Exchange may discard that "
            "change."));
}

TEST(EventModel, RescheduledMovesOnlyTheTimes) {
    EventModel event = editableEvent();
    event.isAllDay = true;
    event.recurrence = EventRecurrence::daily();
    const EventModel moved =
        event.rescheduled(wallTime(prague, 2026, 3, 12, 9), wallTime(prague, 2026, 3, 12, 11));
    EXPECT_TRUE(moved.isAllDay);
    EXPECT_EQ(moved.start, wallTime(prague, 2026, 3, 12, 9));
    EXPECT_EQ(moved.end, wallTime(prague, 2026, 3, 12, 11));
    // Comparing with a copy that differs in the two times shows that the other fields, such as the
    // repetition, came through unchanged.
    EventModel expected = event;
    expected.start = moved.start;
    expected.end = moved.end;
    EXPECT_EQ(moved, expected);
    // The start tells occurrences apart, not the end: two days later is a different one, while an
    // end 60 seconds later is still the same, even though the all-day flag and repetition differ
    // as well.
    EXPECT_FALSE(moved.isSameOccurrence(event));
    EXPECT_TRUE(event.isSameOccurrence(
        editableEvent().rescheduled(event.start, event.end.addingSeconds(60))));
}

} // namespace
