/*
 * Drives the calendar source through creations, edits, deletions, invitation answers and reminder
 * changes, then checks the result in the store or in the bytes of the .ics file. The fixture lays
 * out one single event and one daily series before each test, and the source and store are made at
 * the first call that needs them, so files written before that call are in place when the store
 * starts. Successful calls go through await, which rethrows a failure into the test, while
 * expected refusals go through failure, which hands the exception back for comparison. Expected
 * moments are mostly built with at(), which reads its numbers as Prague wall time.
 */
#include "tests/RoridoDizi/EventKit/LocalSourceFixture.h"

#include "RoridoDizi/EventKit/EditConflictError.h"
#include "RoridoDizi/EventKit/NoEventKitPrivateExtras.h"
#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/ItemFile.h"

#include <gtest/gtest.h>

using namespace orvo;
using namespace orvo::core;
using orvo::platform::Date;
using orvo::platform::calendarstore::Alarm;
using orvo::platform::calendarstore::CalendarStoreError;
using orvo::platform::calendarstore::EntityType;
using orvo::platform::calendarstore::ParticipantStatus;
using orvo::test::utc;
using orvo::test::zone;

namespace {

// An id is the item's path below the store's root: account folder, calendar folder, file name. The
// tests rely on this when they join root() and an id to read the file.
const QString singleId = QStringLiteral("personal/home/single.ics");
const QString seriesId = QStringLiteral("personal/home/series.ics");

// GoogleTest builds a new fixture object for each test, so an edit in one test does not reach the
// items of the next. Within a test the edits add up, and later calls must use the times the
// earlier ones left behind.
class EventKitWrite : public orvo::test::LocalSourceFixture {
protected:
    // Must not call source() or store(): both are made once and kept, and some tests still set
    // options or add files after this runs.
    void SetUp() override {
        // A single event on 20 January, 10:00 to 11:00 in Prague, with two equal alarms and one
        // at a fixed time.
        writeItem(homePath, QStringLiteral("single.ics"),
                  "BEGIN:VEVENT\r\nUID:single\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Single\r\n"
                  "DTSTART;TZID=Europe/Prague:20260120T100000\r\nDTEND;TZID=Europe/"
                  "Prague:20260120T110000\r\n"
                  "LOCATION:Room\r\nDESCRIPTION:Notes\r\nURL:https://example.com/old\r\n"
                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME:"
                  "20260120T080000Z\r\nEND:VALARM\r\n"
                  "END:VEVENT\r\n");
        // Daily at 09:00 from 19 January, ten times; the user is invited.
        writeItem(homePath, QStringLiteral("series.ics"),
                  "BEGIN:VEVENT\r\nUID:series\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Standup\r\n"
                  "DTSTART;TZID=Europe/Prague:20260119T090000\r\nDTEND;TZID=Europe/"
                  "Prague:20260119T091500\r\n"
                  "RRULE:FREQ=DAILY;COUNT=10\r\n"
                  "ORGANIZER:mailto:boss@example.com\r\n"
                  "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com\r\n"
                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME:"
                  "20260118T080000Z\r\nEND:VALARM\r\n"
                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:PT0S\r\nX-APPLE-PROXIMITY:"
                  "DEPART\r\nEND:VALARM\r\n"
                  "END:VEVENT\r\n");
    }

    // Asks for the event calendar alone, so reminders from the "tasks" list cannot mix with the
    // counts and positions the tests check.
    std::vector<EventModel> homeEvents(Date from, Date to) {
        return eventsBetween(from, to, {QStringLiteral("personal/home")});
    }
    // Collects start and title of the series over a window that holds all ten days, 19 to 28
    // January. Occurrences are picked by not being titled "Single", so renamed ones and a
    // split-off half still count; so would any further event a test adds to the home calendar.
    std::vector<std::pair<Date, QString>> seriesDays() {
        std::vector<std::pair<Date, QString>> days;
        for (const auto& event : homeEvents(at(2026, 1, 19), at(2026, 2, 1)))
            if (event.title != QLatin1String("Single"))
                days.emplace_back(event.start, event.title);
        return days;
    }
    // Turns a caught failure into a value that EXPECT_EQ can compare. No failure and a failure of
    // another type both give nullopt, so neither can match an expected error.
    static std::optional<CalendarSourceError> sourceError(const std::exception_ptr& error) {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const CalendarSourceError& thrown) {
            return thrown;
        } catch (...) {
        }
        return std::nullopt;
    }
    // Makes an edit that is expected to succeed, since await throws if the source refuses it. The
    // occurrence is named by its start; after an edit that moves the event, the tests pass the new
    // start.
    void update(const QString& id, Date occurrence, const EventUpdate& change,
                EventDeletionScope scope = EventDeletionScope::thisEvent) {
        await(source().updateEvent(id, occurrence, change, scope));
    }
};

// An all-day event runs from midnight of its first day to the midnight after its last. From 10 May
// 15:00 to 12 May 09:00 it becomes 10 May 00:00 to 13 May 00:00. An end before the start still
// gives one whole day, 10 May to 11 May. Timed events keep their exact moments.
TEST_F(EventKitWrite, NewEventsCoverWholeDaysWhenAllDay) {
    struct Case {
        const char* what;
        Date start;
        Date end;
        bool isAllDay;
        Date expectedStart;
        Date expectedEnd;
    } cases[] = {
        {"all-day over three days", at(2026, 5, 10, 15), at(2026, 5, 12, 9), true, at(2026, 5, 10),
         at(2026, 5, 13)},
        {"all-day ending before it starts", at(2026, 5, 10, 15), at(2026, 5, 9), true,
         at(2026, 5, 10), at(2026, 5, 11)},
        {"timed", at(2026, 5, 10, 15), at(2026, 5, 10, 16, 30), false, at(2026, 5, 10, 15),
         at(2026, 5, 10, 16, 30)},
    };
    for (const auto& c : cases) {
        MeetingDraft draft;
        draft.title = QString::fromLatin1(c.what);
        // No calendar has this id, yet the save succeeds: the target is the second argument of
        // createEvent, not the draft's own field.
        draft.calendarId = QStringLiteral("ignored");
        draft.start = c.start;
        draft.end = c.end;
        draft.isAllDay = c.isAllDay;
        draft.timeZone = zone("Europe/Prague");
        // Offsets are seconds relative to the start, so -600 is ten minutes before. The same value
        // twice must give two alarms, as duplicates are not merged.
        draft.alertOffsets = {-600, -600};
        draft.availability = EventAvailability::free;
        const MeetingResult result =
            await(source().createEvent(draft, QStringLiteral("personal/home")));
        // Both ids are optional, and the lines below dereference them, so a missing event id has
        // to end the test here.
        ASSERT_TRUE(result.eventId) << c.what;
        EXPECT_TRUE(result.externalId && !result.externalId->isEmpty()) << c.what;
        EXPECT_FALSE(result.joinURL);
        // Read from the store rather than from the source, so the check does not depend on how the
        // source converts events for display.
        const auto saved = store()->event(*result.eventId);
        ASSERT_TRUE(saved) << c.what;
        EXPECT_EQ(saved->externalId, *result.externalId);
        EXPECT_EQ(saved->start, c.expectedStart) << c.what;
        EXPECT_EQ(saved->end, c.expectedEnd) << c.what;
        EXPECT_EQ(saved->isAllDay, c.isAllDay) << c.what;
        EXPECT_EQ(saved->alarms, (std::vector<Alarm>{Alarm::relative(-600), Alarm::relative(-600)}))
            << c.what;
        EXPECT_EQ(saved->availability, platform::calendarstore::EventAvailability::free) << c.what;
    }
}

TEST_F(EventKitWrite, ANewSeriesRepeatsAndAnUnofferedAvailabilityIsLeftOut) {
    MeetingDraft draft;
    draft.title = QStringLiteral("Weekly");
    draft.start = at(2026, 3, 2, 9);
    draft.end = at(2026, 3, 2, 10);
    draft.timeZone = zone("Europe/Prague");
    // The fixture's home calendar lists busy, free and tentative. This value is not among them, so
    // the event is saved without it and reads back as busy instead of being refused.
    draft.availability = EventAvailability::unavailable;
    // Every week, ending after three occurrences: 2, 9 and 16 March. The window read below reaches
    // to 1 May, so a series that ignored the count would show more starts.
    draft.recurrence = EventRecurrence(EventRecurrence::Frequency::weekly, 1, {}, std::nullopt,
                                       std::nullopt, std::nullopt, EventRecurrence::End::count(3));
    await(source().createEvent(draft, QStringLiteral("personal/home")));
    std::vector<Date> starts;
    for (const auto& event : homeEvents(at(2026, 3, 1), at(2026, 5, 1))) {
        starts.push_back(event.start);
        EXPECT_EQ(event.availability, EventAvailability::busy);
        ASSERT_TRUE(event.recurrence);
        EXPECT_EQ(event.recurrence->end, EventRecurrence::End::count(3));
    }
    // Across the change to summer time on 29 March, still at 09:00.
    EXPECT_EQ(starts,
              (std::vector<Date>{at(2026, 3, 2, 9), at(2026, 3, 9, 9), at(2026, 3, 16, 9)}));

    // The draft is the one that was just saved, so the unknown calendar is the only reason for the
    // refusal. The error carries its text in Portuguese and in English, and both are compared.
    EXPECT_EQ(sourceError(failure(source().createEvent(draft, QStringLiteral("personal/nowhere")))),
              CalendarSourceError::notFound(QStringLiteral("o calendário"),
                                            QStringLiteral("the calendar")));
}

// An edit tells a field that was not set from one set to a null string. The first leaves the
// stored value alone, the second clears it. Here the notes are not set and stay, while the
// location is set to null and goes.
TEST_F(EventKitWrite, TextFieldsChangeOnlyWhenTheEditCarriesThem) {
    EventUpdate change;
    change.title = QStringLiteral("Renamed");
    change.location = QString();
    change.url = QStringLiteral("https://example.com/new");
    update(singleId, at(2026, 1, 20, 10), change);
    auto saved = store()->event(singleId);
    EXPECT_EQ(saved->title, QStringLiteral("Renamed"));
    EXPECT_FALSE(saved->location);
    EXPECT_EQ(saved->notes, QStringLiteral("Notes"));
    EXPECT_EQ(saved->url, QUrl(QStringLiteral("https://example.com/new")));

    // A link that does not parse is refused and the stored one stays.
    EventUpdate badLink;
    // The space inside the host name makes this an invalid URL.
    badLink.url = QStringLiteral("https://exa mple.com/x");
    // A valid change in the same edit. The title checked below shows that one bad field stops the
    // whole edit, not just itself.
    badLink.title = QStringLiteral("Not saved");
    // The refusal is a CalendarStoreError, not a CalendarSourceError, so sourceError would report
    // nullopt; the exception type is checked instead.
    EXPECT_TRUE(orvo::test::holds<CalendarStoreError>(failure(source().updateEvent(
        singleId, at(2026, 1, 20, 10), badLink, EventDeletionScope::thisEvent))));
    saved = store()->event(singleId);
    EXPECT_EQ(saved->url, QUrl(QStringLiteral("https://example.com/new")));
    EXPECT_EQ(saved->title, QStringLiteral("Renamed"));

    // A null string asks for removal, so unlike the bad link above it is not refused as
    // unparsable.
    EventUpdate clearLink;
    clearLink.url = QString();
    update(singleId, at(2026, 1, 20, 10), clearLink);
    EXPECT_FALSE(store()->event(singleId)->url);
}

TEST_F(EventKitWrite, TheAllDayFlagOrAZoneAloneApplyToTheEventsOwnTimes) {
    // A new zone alone keeps the moments and changes only the zone they are shown in: 10:00 in
    // Prague becomes 09:00 in London, the same instant.
    EventUpdate zoneOnly;
    zoneOnly.timeZone = zone("Europe/London");
    update(singleId, at(2026, 1, 20, 10), zoneOnly);
    auto saved = store()->event(singleId);
    EXPECT_EQ(saved->timeZone, zone("Europe/London"));
    EXPECT_EQ(saved->start, at(2026, 1, 20, 10));
    EXPECT_EQ(saved->end, at(2026, 1, 20, 11));

    // The event now lies at 09:00 to 10:00 in London, still on 20 January, so that day is kept. As
    // an all-day event it reads back from midnight to midnight in Prague.
    EventUpdate allDayOnly;
    allDayOnly.isAllDay = true;
    update(singleId, at(2026, 1, 20, 10), allDayOnly);
    saved = store()->event(singleId);
    EXPECT_TRUE(saved->isAllDay);
    EXPECT_EQ(saved->start, at(2026, 1, 20));
    EXPECT_EQ(saved->end, at(2026, 1, 21));

    // The flag the event already has changes nothing.
    const QByteArray before = readFile(homePath + QLatin1String("/single.ics"));
    // The occurrence is now named by midnight, because the previous edit moved the start there
    // from 10:00. Comparing the whole file also catches changes to properties that have no check
    // of their own.
    update(singleId, at(2026, 1, 20), allDayOnly);
    EXPECT_EQ(readFile(homePath + QLatin1String("/single.ics")), before);
}

TEST_F(EventKitWrite, NewTimesFollowTheSharedDateArithmetic) {
    // With both times given the event moves; the zone is not set in the edit, so it stays Prague.
    EventUpdate move;
    move.start = at(2026, 1, 21, 14);
    move.end = at(2026, 1, 21, 15);
    update(singleId, at(2026, 1, 20, 10), move);
    auto saved = store()->event(singleId);
    EXPECT_EQ(saved->start, at(2026, 1, 21, 14));
    EXPECT_EQ(saved->timeZone, zone("Europe/Prague"));

    // A start without an end is accepted but has no effect: the call does not fail and the file
    // keeps its bytes. A caller that wants to move an event has to send both times.
    EventUpdate onlyStart;
    onlyStart.start = at(2026, 1, 25, 8);
    const QByteArray before = readFile(homePath + QLatin1String("/single.ics"));
    update(singleId, at(2026, 1, 21, 14), onlyStart);
    EXPECT_EQ(readFile(homePath + QLatin1String("/single.ics")), before);
}

// The wanted offsets are matched one to one with the stored alarms, which are -900, -900 and a
// fixed time. The first -900 satisfies the request and stays, the second has no partner left and
// goes. The fixed alarm stays because offsets cannot express it, and -60 is new and goes to the
// end.
TEST_F(EventKitWrite, AlertOffsetsKeepMatchingAlarmsAndFixedOnes) {
    EventUpdate change;
    change.alertOffsets = std::vector<double>{-900, -60};
    update(singleId, at(2026, 1, 20, 10), change);
    EXPECT_EQ(store()->event(singleId)->alarms,
              (std::vector<Alarm>{Alarm::relative(-900), Alarm::absolute(utc(2026, 1, 20, 8)),
                                  Alarm::relative(-60)}));
}

TEST_F(EventKitWrite, EditsOfASeriesReachThisOccurrenceOrTheFollowingOnes) {
    EventUpdate rename;
    rename.title = QStringLiteral("Moved standup");
    rename.start = at(2026, 1, 21, 10);
    rename.end = at(2026, 1, 21, 10, 15);
    // The default scope changes 21 January alone; the other nine days keep their title and 09:00.
    update(seriesId, at(2026, 1, 21, 9), rename);
    EventUpdate later;
    later.title = QStringLiteral("New standup");
    // Splits the series at 25 January. The days from 19 to 24 January stay in the first half.
    update(seriesId, at(2026, 1, 25, 9), later, EventDeletionScope::futureEvents);

    const auto days = seriesDays();
    // Six days before the split and four from it on still make the ten of the original count, so
    // the later half must not start counting to ten again. The assertion also guards the indexes
    // used below.
    ASSERT_EQ(days.size(), 10u);
    EXPECT_EQ(days[0], std::make_pair(at(2026, 1, 19, 9), QStringLiteral("Standup")));
    EXPECT_EQ(days[2], std::make_pair(at(2026, 1, 21, 10), QStringLiteral("Moved standup")));
    EXPECT_EQ(days[5], std::make_pair(at(2026, 1, 24, 9), QStringLiteral("Standup")));
    EXPECT_EQ(days[6], std::make_pair(at(2026, 1, 25, 9), QStringLiteral("New standup")));
    EXPECT_EQ(days[9], std::make_pair(at(2026, 1, 28, 9), QStringLiteral("New standup")));
    // The later half is a series of its own, in a file of its own.
    const auto events = homeEvents(at(2026, 1, 25), at(2026, 1, 26));
    const auto split = std::find_if(events.begin(), events.end(),
                                    [](const EventModel& e) { return e.title == "New standup"; });
    ASSERT_NE(split, events.end());
    // The old id stays with the earlier half, so a caller that wants to go on with the later days
    // needs the new one.
    EXPECT_NE(split->id, seriesId);
    EXPECT_TRUE(split->hasRecurrenceRules);
}

TEST_F(EventKitWrite, ARepetitionIsSetOrRemovedForTheWholeSeries) {
    EventUpdate repeat;
    repeat.recurrence = EventRecurrenceUpdate::set(
        EventRecurrence(EventRecurrence::Frequency::daily, 1, {}, std::nullopt, std::nullopt,
                        std::nullopt, EventRecurrence::End::count(3)));
    update(singleId, at(2026, 1, 20, 10), repeat);
    auto saved = store()->event(singleId);
    ASSERT_EQ(saved->recurrenceRules.size(), 1u);
    // An interval of 1 is not written out, and a daily rule gets no weekday part. The comparison
    // is on the exact text.
    EXPECT_EQ(saved->recurrenceRules.front(), QStringLiteral("FREQ=DAILY;COUNT=3"));

    // Removing it from the first occurrence, although only this event was chosen.
    EventUpdate stop;
    stop.recurrence = EventRecurrenceUpdate::remove();
    update(seriesId, at(2026, 1, 19, 9), stop);
    EXPECT_TRUE(store()->event(seriesId)->recurrenceRules.empty());
    // By now the single event repeats on 20, 21 and 22 January, but seriesDays leaves it out by
    // its title. The one day left is the first of the former series, 19 January.
    EXPECT_EQ(seriesDays().size(), 1u);
}

// The editor sends every change of the repetition for the following events, also for an
// event that does not repeat yet.
TEST_F(EventKitWrite, ARepetitionAddedToASingleEventForTheFollowingEventsIsSaved) {
    EventUpdate repeat;
    repeat.recurrence = EventRecurrenceUpdate::set(
        EventRecurrence(EventRecurrence::Frequency::weekly, 1, {}, std::nullopt, std::nullopt,
                        std::nullopt, EventRecurrence::End::count(2)));
    // There is nothing to split in an event that does not repeat, so the rule goes onto the event
    // itself and its id stays valid.
    update(singleId, at(2026, 1, 20, 10), repeat, EventDeletionScope::futureEvents);
    auto saved = store()->event(singleId);
    ASSERT_EQ(saved->recurrenceRules.size(), 1u);
    // A weekly rule without chosen days takes the weekday of the start: 20 January 2026 is a
    // Tuesday, hence BYDAY=TU.
    EXPECT_EQ(saved->recurrenceRules.front(), QStringLiteral("FREQ=WEEKLY;COUNT=2;BYDAY=TU"));
    int singles = 0;
    for (const EventModel& event : homeEvents(at(2026, 1, 19), at(2026, 2, 1)))
        singles += event.title == QLatin1String("Single") ? 1 : 0;
    // These are 20 and 27 January. A third Tuesday would fall after the window, so the limit of
    // two is checked by the rule text above.
    EXPECT_EQ(singles, 2);
}

// The steps build on each other. Ten days lose 21 January and nine remain; cutting from 25 January
// on takes four more and leaves 19, 20, 22, 23 and 24 January. Deleting an event that does not
// repeat removes the whole item.
TEST_F(EventKitWrite, DeletionsTakeTheRequestedSpan) {
    await(source().deleteEvent(seriesId, at(2026, 1, 21, 9), EventDeletionScope::thisEvent));
    EXPECT_EQ(seriesDays().size(), 9u);
    await(source().deleteEvent(seriesId, at(2026, 1, 25, 9), EventDeletionScope::futureEvents));
    const auto days = seriesDays();
    ASSERT_EQ(days.size(), 5u);
    EXPECT_EQ(days.back().first, at(2026, 1, 24, 9));
    await(source().deleteEvent(singleId, at(2026, 1, 20, 10), EventDeletionScope::thisEvent));
    EXPECT_FALSE(store()->event(singleId));
}

TEST_F(EventKitWrite, MissingTargetsAndReadOnlyCalendarsAreRefused) {
    // Added before the first call to source(), so the store finds this calendar when it is made.
    const QString shared = makeCalendar(QStringLiteral("personal"), QStringLiteral("shared"),
                                        {{QStringLiteral("displayname"), "Shared"},
                                         {QStringLiteral("components"), "VEVENT"},
                                         {QStringLiteral("readonly"), ""}});
    writeItem(shared, QStringLiteral("fixed.ics"),
              "BEGIN:VEVENT\r\nUID:fixed\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Fixed\r\n"
              "DTSTART:20260120T100000Z\r\nDTEND:20260120T110000Z\r\nEND:VEVENT\r\n");
    EventUpdate rename;
    rename.title = QStringLiteral("x");
    const QString fixedId = QStringLiteral("personal/shared/fixed.ics");
    // The error names the calendar by its display name "Shared", not by its folder "shared", since
    // the text is meant for the user.
    EXPECT_EQ(sourceError(failure(source().updateEvent(fixedId, utc(2026, 1, 20, 10), rename,
                                                       EventDeletionScope::thisEvent))),
              CalendarSourceError::readOnly(QStringLiteral("Shared")));
    EXPECT_EQ(sourceError(failure(source().deleteEvent(fixedId, utc(2026, 1, 20, 10),
                                                       EventDeletionScope::thisEvent))),
              CalendarSourceError::readOnly(QStringLiteral("Shared")));
    // No occurrence starts then.
    EXPECT_EQ(
        sourceError(failure(source().updateEvent(seriesId, at(2026, 1, 21, 9, 30), rename,
                                                 EventDeletionScope::thisEvent))),
        CalendarSourceError::notFound(QStringLiteral("o evento"), QStringLiteral("the event")));
    // Ids are also relative paths, so one that climbs out of the store's folder must lead to no
    // file. It gets the same answer as an event that does not exist.
    EXPECT_EQ(
        sourceError(
            failure(source().deleteEvent(QStringLiteral("../../etc/passwd"), at(2026, 1, 21, 9),
                                         EventDeletionScope::thisEvent))),
        CalendarSourceError::notFound(QStringLiteral("o evento"), QStringLiteral("the event")));
}

TEST_F(EventKitWrite, AnAnswerIsSavedForTheOccurrenceWithAllItsAlarms) {
    // Naming an occurrence returns that day's version of the event instead of the series as a
    // whole, which lets the answer be compared day by day.
    const auto before = store()->event(seriesId, at(2026, 1, 21, 9));
    await(source().respond(seriesId, at(2026, 1, 21, 9), EventStatus::maybe));
    const auto answered = store()->event(seriesId, at(2026, 1, 21, 9));
    ASSERT_TRUE(answered);
    // "Maybe" in the source's terms is stored as a tentative participant status.
    EXPECT_EQ(answered->attendees.front().status, ParticipantStatus::tentative);
    EXPECT_EQ(answered->alarms, before->alarms);
    // The comparison above would also pass if both reads lost the same alarm. The count proves
    // that the relative, the fixed and the proximity alarm are all there.
    EXPECT_EQ(answered->alarms.size(), 3u);
    // The other occurrences keep the open invitation.
    EXPECT_EQ(store()->event(seriesId, at(2026, 1, 22, 9))->attendees.front().status,
              ParticipantStatus::pending);
    const auto read = homeEvents(at(2026, 1, 21), at(2026, 1, 22));
    // Reading through the source has to give the user's own answer back as part of the event's
    // type. The single event is on the day before, so the series' occurrence is the only one in
    // this window.
    EXPECT_EQ(read.front().type, EventType::event(EventStatus::maybe));

    // Pending, unknown and the same answer again change nothing.
    const QByteArray file = readFile(homePath + QLatin1String("/series.ics"));
    // Pending and unknown are not answers that can be sent, and the third repeats the stored one.
    // None of them is an error, as await would rethrow it.
    for (EventStatus status : {EventStatus::pending, EventStatus::unknown, EventStatus::maybe})
        await(source().respond(seriesId, at(2026, 1, 21, 9), status));
    EXPECT_EQ(readFile(homePath + QLatin1String("/series.ics")), file);
}

TEST_F(EventKitWrite, AnswersNeedTheUserAmongTheAttendeesAndExtrasThatWriteThem) {
    // The single event has no attendees at all, so there is no entry to write an answer into.
    EXPECT_EQ(sourceError(
                  failure(source().respond(singleId, at(2026, 1, 20, 10), EventStatus::accepted))),
              CalendarSourceError::notFound(QStringLiteral("você entre os convidados"),
                                            QStringLiteral("you among the invitees")));
    // A second source over the same store, differing only in its extras. Writing answers is their
    // job, so without them the reply is refused and the invitation stays open.
    auto withoutExtras = makeSource(std::make_shared<NoEventKitPrivateExtras>());
    EXPECT_EQ(sourceError(failure(
                  withoutExtras->respond(seriesId, at(2026, 1, 21, 9), EventStatus::accepted))),
              CalendarSourceError::unsupported(QStringLiteral("replying to invitations")));
    EXPECT_EQ(store()->event(seriesId, at(2026, 1, 21, 9))->attendees.front().status,
              ParticipantStatus::pending);
}

TEST_F(EventKitWrite, RemindersAreCreatedCompletedAndRescheduled) {
    // Has to come before the first source() or store() call, because store() reads it once while
    // making the store. An hour's delay keeps the store's own change notices out of the count,
    // leaving the signals the source sends itself.
    changeDebounce = std::chrono::hours(1);
    int signals = 0;
    const auto observation = source().observeChanges([&signals] { ++signals; });
    // The reminder is for the whole day, so the 15:00 passed here is dropped: the due date has a
    // day but no hour, and no alarm is set. The timed one below keeps 09:30 and gets an alarm at
    // exactly that moment.
    await(source().createReminder(QStringLiteral("Pay rent"), QStringLiteral("personal/tasks"),
                                  at(2026, 2, 1, 15), true, QStringLiteral("Bank")));
    await(source().createReminder(QStringLiteral("Call"), QStringLiteral("personal/tasks"),
                                  at(2026, 2, 2, 9, 30), false, std::nullopt));
    EXPECT_EQ(signals, 2);
    auto open = store()->incompleteReminders(std::nullopt, std::nullopt);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].title, QStringLiteral("Pay rent"));
    EXPECT_FALSE(open[0].due->hour);
    EXPECT_EQ(open[0].due->day, 1);
    EXPECT_EQ(open[0].notes, QStringLiteral("Bank"));
    EXPECT_TRUE(open[0].alarms.empty());
    EXPECT_EQ(open[1].due->hour, 9);
    EXPECT_EQ(open[1].alarms, std::vector<Alarm>{Alarm::absolute(at(2026, 2, 2, 9, 30))});

    const QString callId = open[1].id;
    await(source().completeReminder(callId, true));
    EXPECT_TRUE(store()->reminder(callId)->isCompleted);
    // Completing a reminder sends no signal of its own, unlike creating or rescheduling one, so
    // the count stays at two.
    EXPECT_EQ(signals, 2);
    // Rescheduling also reopens a completed reminder, and it replaces the alarm at the old due
    // time instead of adding a second one.
    await(source().rescheduleReminder(callId, at(2026, 2, 5, 11), false));
    EXPECT_EQ(signals, 3);
    auto moved = store()->reminder(callId);
    EXPECT_FALSE(moved->isCompleted);
    EXPECT_EQ(moved->due->day, 5);
    EXPECT_EQ(moved->alarms, std::vector<Alarm>{Alarm::absolute(at(2026, 2, 5, 11))});
    // Switching to a whole day removes the alarm, as there is no longer a time for it.
    await(source().rescheduleReminder(callId, at(2026, 2, 6), true));
    EXPECT_TRUE(store()->reminder(callId)->alarms.empty());

    // The home calendar exists but holds events only, so for reminders it counts as not found.
    EXPECT_EQ(sourceError(failure(source().createReminder(QStringLiteral("x"),
                                                          QStringLiteral("personal/home"),
                                                          at(2026, 2, 1), true, std::nullopt))),
              CalendarSourceError::notFound(QStringLiteral("a lista de lembretes"),
                                            QStringLiteral("the reminder list")));
    EXPECT_EQ(sourceError(failure(
                  source().completeReminder(QStringLiteral("personal/tasks/none.ics"), true))),
              CalendarSourceError::notFound(QStringLiteral("o lembrete"),
                                            QStringLiteral("the reminder")));
    // The id belongs to a stored item, but that item is an event, and a reminder call must not
    // change it.
    EXPECT_EQ(sourceError(failure(source().rescheduleReminder(singleId, at(2026, 2, 1), true))),
              CalendarSourceError::notFound(QStringLiteral("o lembrete"),
                                            QStringLiteral("the reminder")));
}

// The store's floating zone is Prague; the draft and the meeting are in Tokyo, whose
// midnight is the evening before in Prague.
TEST_F(EventKitWrite, AnAllDayItemKeepsTheDaysOfItsOwnZone) {
    const platform::Calendar tokyo = orvo::test::gregorian("Asia/Tokyo");
    writeItem(homePath, QStringLiteral("tokyo.ics"),
              "BEGIN:VEVENT\r\nUID:tokyo\r\nSUMMARY:Tokyo meeting\r\n"
              "DTSTART;TZID=Asia/Tokyo:20260510T100000\r\nDTEND;TZID=Asia/Tokyo:20260510T110000\r\n"
              "END:VEVENT\r\n");
    MeetingDraft draft;
    draft.title = QStringLiteral("Holiday in Tokyo");
    // 15:00 in Tokyo is 08:00 in Prague, the same date, but midnight of 10 May in Tokyo is 17:00
    // on 9 May in Prague. Rounding to midnight first and then taking the Prague date would save
    // the wrong day.
    draft.start = orvo::test::wallTime(tokyo, 2026, 5, 10, 15);
    draft.end = orvo::test::wallTime(tokyo, 2026, 5, 10, 16);
    draft.isAllDay = true;
    draft.timeZone = zone("Asia/Tokyo");
    const MeetingResult result =
        await(source().createEvent(draft, QStringLiteral("personal/home")));
    // The file itself is read because a DATE value carries no zone: the written digits are what
    // decides the day. The end is exclusive, so one day ends on the 11th.
    const QByteArray created = readFile(root() + u'/' + *result.eventId);
    EXPECT_TRUE(created.contains("DTSTART;VALUE=DATE:20260510\r\nDTEND;VALUE=DATE:20260511"))
        << created.constData();

    EventUpdate allDay;
    allDay.isAllDay = true;
    // The same rule for an existing event: its own zone, not the store's, decides which day it
    // becomes.
    update(QStringLiteral("personal/home/tokyo.ics"), orvo::test::wallTime(tokyo, 2026, 5, 10, 10),
           allDay);
    const QByteArray switched = readFile(homePath + QLatin1String("/tokyo.ics"));
    EXPECT_TRUE(switched.contains("DTSTART;VALUE=DATE:20260510\r\nDTEND;VALUE=DATE:20260511"))
        << switched.constData();
}

TEST_F(EventKitWrite, CompletingARepeatingReminderCompletesOnlyThatOccurrence) {
    writeItem(tasksPath, QStringLiteral("weekly.ics"),
              "BEGIN:VTODO\r\nUID:weekly\r\nSUMMARY:Take out the bins\r\n"
              "DUE;VALUE=DATE:20260202\r\nRRULE:FREQ=WEEKLY\r\nEND:VTODO\r\n");
    const QString id = QStringLiteral("personal/tasks/weekly.ics");
    // The due date of the series moves on one week, from 2 to 9 February, and the finished
    // occurrence is kept as a completed reminder of its own. The series itself must stay open, or
    // later weeks would vanish.
    await(source().completeReminder(id, true));
    const auto series = store()->reminder(id);
    ASSERT_TRUE(series);
    EXPECT_FALSE(series->isCompleted);
    EXPECT_EQ(series->due->day, 9);
    const auto completed = store()->completedReminders(std::nullopt, std::nullopt);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].title, QStringLiteral("Take out the bins"));
    EXPECT_EQ(completed[0].due->day, 2);
}

} // namespace

// Another program rewrites the single event between the editor's opening and its save: the
// fields it changed stay unless the edit changes them too, and then nothing is written.
TEST_F(EventKitWrite, AnEditKeepsAnotherProgramsChangeAndRefusesToOverwriteIt) {
    // The defaults describe the event as the editor opened it, so a case names just the fields
    // that differ from that state.
    struct Version {
        const char* title = "Single";
        const char* start = "20260120T100000";
        const char* location = "Room";
        const char* notes = "Notes";
        const char* url = "https://example.com/old";
    };
    // Builds the complete file, not just the event, because its exact bytes are later compared and
    // turned into a revision. The length is given as a duration, so moving the start moves the end
    // with it.
    const auto fileOf = [](const Version& v) -> QByteArray {
        return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Other//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:single\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:") +
               v.title + "\r\nDTSTART;TZID=Europe/Prague:" + v.start +
               "\r\nDURATION:PT1H\r\nLOCATION:" + v.location + "\r\nDESCRIPTION:" + v.notes +
               "\r\nURL:" + v.url + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    const auto link = [](const char* text) { return QString::fromLatin1(text); };
    struct Case {
        const char* what;
        Version other;
        EventUpdate edit;
        std::vector<EditMerge::Field> conflicts; // none: the save goes through
        // Used only when the save goes through; a case with conflicts compares the file with the
        // other program's bytes instead.
        Version expected;
    } cases[] = {
        {"no other change",
         {},
         [] {
             EventUpdate e;
             e.title = QStringLiteral("Mine");
             return e;
         }(),
         {},
         {.title = "Mine"}},
        {"they moved it and rewrote the notes, the edit renames it",
         {.start = "20260120T140000", .notes = "Their notes"},
         [] {
             EventUpdate e;
             e.title = QStringLiteral("Mine");
             return e;
         }(),
         {},
         {.title = "Mine", .start = "20260120T140000", .notes = "Their notes"}},
        {"the edit carries the notes as they were along with a new link",
         {.notes = "Their notes"},
         [&] {
             // The notes are sent with the value they had at opening, which does not count as a
             // change by the user. The other program's notes therefore win and there is no
             // conflict.
             EventUpdate e;
             e.url = link("https://example.com/mine");
             e.notes = QStringLiteral("Notes");
             return e;
         }(),
         {},
         {.notes = "Their notes", .url = "https://example.com/mine"}},
        {"both made the same change",
         {.location = "Hall"},
         [] {
             // Both sides arrive at "Hall". Equal results leave nothing to decide, so this is not
             // a conflict either.
             EventUpdate e;
             e.location = QStringLiteral("Hall");
             return e;
         }(),
         {},
         {.location = "Hall"}},
        {"both changed the location and the times",
         {.start = "20260120T140000", .location = "Hall"},
         [&] {
             // Start and end are reported together as one conflict, listed before the location.
             // The new title collides with nothing, but it is not saved either, since an edit goes
             // in whole or not at all.
             EventUpdate e;
             e.title = QStringLiteral("Mine");
             e.location = QStringLiteral("Kitchen");
             e.start = at(2026, 1, 20, 12);
             e.end = at(2026, 1, 20, 13);
             return e;
         }(),
         {EditMerge::Field::times, EditMerge::Field::location},
         {}},
    };
    const QString path = homePath + QLatin1String("/single.ics");
    // True once the store has read the file as written.
    const auto rewrite = [&](const QByteArray& contents) {
        writeFile(path, contents);
        // The store learns of the write through the event loop, so the test waits until its event
        // has the revision of these contents. Without the wait, the update could be merged against
        // the earlier version. Rewriting identical contents meets the condition at once.
        return orvo::test::processEventsUntil([&] {
            const auto event = store()->event(singleId);
            return event && event->revision == platform::calendarstore::revisionOf(contents);
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the file, because the previous case may have saved its own result into it.
        ASSERT_TRUE(rewrite(fileOf(Version{})));
        // Read before the other program writes, so it holds what the editor saw. The daily series
        // also has an occurrence on this day, hence the search by id.
        const std::vector<EventModel> opened = homeEvents(at(2026, 1, 20), at(2026, 1, 21));
        const auto single = std::find_if(opened.begin(), opened.end(),
                                         [](const EventModel& e) { return e.id == singleId; });
        ASSERT_NE(single, opened.end());
        const QByteArray theirs = fileOf(c.other);
        ASSERT_TRUE(rewrite(theirs));

        EventUpdate edit = c.edit;
        // The merge needs this third version: comparing it with the stored event shows what the
        // other program changed, and comparing it with the edit shows what the user changed.
        edit.original = *single;
        // The start is the one seen at opening. Where the other program moved the event to 14:00,
        // 10:00 is still passed, and the event has to be found all the same.
        const std::exception_ptr error = failure(
            source().updateEvent(singleId, single->start, edit, EventDeletionScope::thisEvent));
        if (!c.conflicts.empty()) {
            ASSERT_TRUE(orvo::test::holds<EditConflictError>(error));
            // An exception_ptr gives no access to its contents, so it is thrown again to read the
            // conflicting fields and the message.
            try {
                std::rethrow_exception(error);
            } catch (const EditConflictError& conflict) {
                EXPECT_EQ(conflict.fields(), c.conflicts);
                EXPECT_TRUE(conflict.message().contains(QLatin1String("another program")))
                    << conflict.message().toStdString();
            }
            EXPECT_EQ(readFile(path), theirs);
            continue;
        }
        ASSERT_FALSE(error);
        const auto saved = store()->event(singleId);
        ASSERT_TRUE(saved);
        const Version& e = c.expected;
        EXPECT_EQ(saved->title, QLatin1String(e.title));
        // The hour is cut from the text form: in "20260120T140000" the two characters from index 9
        // are "14". This is enough while the cases stay on 20 January and at full hours.
        EXPECT_EQ(saved->start, at(2026, 1, 20, QByteArray(e.start).mid(9, 2).toInt()));
        EXPECT_EQ(saved->location, QLatin1String(e.location));
        EXPECT_EQ(saved->notes, QLatin1String(e.notes));
        EXPECT_EQ(saved->url, QUrl(QLatin1String(e.url)));
    }
}
