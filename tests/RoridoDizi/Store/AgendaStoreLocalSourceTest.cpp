// The agenda store over the real local source on a temporary calendar store, beside a fake
// Microsoft source.
#include "RoridoDizi/Store/AgendaStore.h"

#include "tests/RoridoDizi/EventKit/LocalSourceFixture.h"
#include "tests/fakes/FakeMicrosoftSource.h"

#include <gtest/gtest.h>

using namespace orvo;
using namespace orvo::core;
using orvo::test::FakeMicrosoftSource;

namespace {

// Sets up one agenda store over two sources: the real local source, reading iCalendar files that
// the fixture writes, and a fake that records what is asked of it. The tests write through the
// agenda and then look in the calendar store itself, so a result echoed back without being saved
// would not pass.
class AgendaStoreOverLocalSource : public orvo::test::LocalSourceFixture {
protected:
    // The files and the fake's lists are filled before the agenda is built, and the observer is
    // added last. Each test therefore starts with two local events, one to-do and one Microsoft
    // event.
    void SetUp() override {
        writeItem(homePath, QStringLiteral("sync.ics"),
                  "BEGIN:VEVENT\r\nUID:shared-1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Sync (local "
                  "copy)\r\n"
                  "DTSTART;TZID=Europe/Prague:20260120T100000\r\nDTEND;TZID=Europe/"
                  "Prague:20260120T110000\r\n"
                  "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com\r\nEND:VEVENT\r\n");
        // The attendee has not answered yet, which gives the response test a status to change.
        writeItem(homePath, QStringLiteral("mine.ics"),
                  "BEGIN:VEVENT\r\nUID:mine\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Mine\r\n"
                  "DTSTART;TZID=Europe/Prague:20260120T120000\r\nDTEND;TZID=Europe/"
                  "Prague:20260120T130000\r\n"
                  "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com\r\nEND:VEVENT\r\n");
        // The due date has no time of day, so this to-do belongs to 20 January as a whole.
        writeItem(tasksPath, QStringLiteral("pay.ics"),
                  "BEGIN:VTODO\r\nUID:pay\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Pay\r\nDUE;VALUE="
                  "DATE:20260120\r\n"
                  "END:VTODO\r\n");
        EventModel graph;
        graph.id = QStringLiteral("ms:AAA");
        // This equals the UID of sync.ics and is what makes that file a local copy of this event.
        // The titles differ ("Sync (local copy)" and "Sync"), so a match by title and times could
        // not drop it.
        graph.externalId = QStringLiteral("shared-1");
        graph.title = QStringLiteral("Sync");
        graph.start = at(2026, 1, 20, 10);
        graph.end = at(2026, 1, 20, 11);
        graph.calendar.id = QStringLiteral("ms:work");
        microsoft->eventList = {graph};
        CalendarModel work;
        work.id = QStringLiteral("ms:work");
        work.title = QStringLiteral("Work");
        microsoft->calendarList = {work};
        local = sharedSource();
        agenda = std::make_unique<AgendaStore>(
            std::vector<std::shared_ptr<CalendarSource>>{local, microsoft});
        observation = agenda->observeChanges([this] { ++announced; });
    }

    // Local raw ids are folder-like paths, while the Microsoft one is written without its prefix:
    // raw "work" is the calendar whose app id is "ms:work".
    std::vector<CalendarID> allCalendars() const {
        return {CalendarID::eventKit(QStringLiteral("personal/home")),
                CalendarID::eventKit(QStringLiteral("personal/tasks")),
                CalendarID::microsoft(QStringLiteral("work"))};
    }
    // The local items of a day (the fake Microsoft source answers its list whatever the day).
    std::vector<QString> titlesOn(int day) {
        // Filtering by prefix is needed because the fake would otherwise add its event to every
        // day. Sorting makes the comparison independent of the order in which the local items are
        // returned.
        std::vector<QString> titles;
        for (const auto& item :
             await(agenda->events(at(2026, 1, day), at(2026, 1, day + 1), allCalendars())).events)
            if (!item.id.startsWith(QLatin1String("ms:")))
                titles.push_back(item.title);
        std::sort(titles.begin(), titles.end());
        return titles;
    }

    // Members are destroyed from the last to the first, so the observation is released before the
    // agenda, and the agenda before these handles to its sources.
    std::shared_ptr<FakeMicrosoftSource> microsoft = std::make_shared<FakeMicrosoftSource>();
    std::shared_ptr<EventKitSource> local;
    std::unique_ptr<AgendaStore> agenda;
    std::shared_ptr<AgendaObservation> observation;
    int announced = 0;
};

TEST_F(AgendaStoreOverLocalSource, ReadsMergeTheLocalStoreWithMicrosoft) {
    const auto calendars = await(agenda->calendars());
    EXPECT_TRUE(calendars.failures.empty());
    // The check stops the test here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(calendars.calendars.size(), 3u);
    EXPECT_EQ(calendars.calendars[0].id, QStringLiteral("personal/home"));
    // The local source was passed to the agenda first, so its two calendars come before the
    // Microsoft one.
    EXPECT_EQ(calendars.calendars[2].id, QStringLiteral("ms:work"));

    const auto fetch = await(agenda->events(at(2026, 1, 20), at(2026, 1, 21), allCalendars()));
    EXPECT_TRUE(fetch.isComplete());
    std::vector<QString> ids;
    for (const auto& item : fetch.events)
        ids.push_back(item.id);
    std::sort(ids.begin(), ids.end());
    // The local copy of the Microsoft meeting (same UID) gives way to it; the reminder stays.
    EXPECT_EQ(ids,
              (std::vector<QString>{"ms:AAA", "personal/home/mine.ics", "personal/tasks/pay.ics"}));

    // Without a choice of lists, every reminder list is read. The to-do due on 20 January is found
    // when 21 January is passed.
    const auto reminders = await(agenda->reminders(at(2026, 1, 21), std::nullopt));
    ASSERT_EQ(reminders.events.size(), 1u);
    EXPECT_EQ(reminders.events.front().title, QStringLiteral("Pay"));
}

// The steps build on each other: the created event is renamed and later deleted under the id that
// creation returned, and the day is read again after each of those writes.
TEST_F(AgendaStoreOverLocalSource, WritesReachTheLocalStoreAndAreAnnounced) {
    MeetingDraft draft;
    draft.title = QStringLiteral("Lunch");
    draft.calendarId = QStringLiteral("personal/home");
    draft.start = at(2026, 1, 21, 12);
    draft.end = at(2026, 1, 21, 13);
    draft.timeZone = orvo::test::zone("Europe/Prague");
    const MeetingResult created = await(agenda->createEvent(draft));
    // The id is dereferenced in the later steps, so the test cannot go on without it.
    ASSERT_TRUE(created.eventId);
    EXPECT_EQ(titlesOn(21), std::vector<QString>{"Lunch"});

    EventUpdate rename;
    rename.title = QStringLiteral("Long lunch");
    // The time passed beside the id names the occurrence, here the start of the event, and not a
    // new time.
    await(agenda->updateEvent(*created.eventId, at(2026, 1, 21, 12), rename,
                              EventDeletionScope::thisEvent));
    EXPECT_EQ(titlesOn(21), std::vector<QString>{"Long lunch"});

    await(agenda->respond(QStringLiteral("personal/home/mine.ics"), at(2026, 1, 20, 12),
                          EventStatus::accepted));
    // Read from the calendar store and not through the agenda, this shows that the answer was
    // saved. The file has a single attendee, so the front one is the user who answered.
    EXPECT_EQ(store()->event(QStringLiteral("personal/home/mine.ics"))->attendees.front().status,
              platform::calendarstore::ParticipantStatus::accepted);

    await(agenda->completeReminder(QStringLiteral("personal/tasks/pay.ics"), true));
    EXPECT_TRUE(store()->reminder(QStringLiteral("personal/tasks/pay.ics"))->isCompleted);

    await(
        agenda->deleteEvent(*created.eventId, at(2026, 1, 21, 12), EventDeletionScope::thisEvent));
    EXPECT_TRUE(titlesOn(21).empty());

    // Creating, renaming, answering, completing and deleting make five successful writes.
    EXPECT_EQ(agenda->writeGeneration(), 5);
    // This is a lower bound because change notices from the local source are announced as well
    // when no write is running, and their number depends on timing.
    EXPECT_GE(announced, 5);
    // Nothing of it reached the Microsoft side.
    EXPECT_TRUE(microsoft->creations.empty());
    EXPECT_TRUE(microsoft->updates.empty());
    EXPECT_TRUE(microsoft->deletions.empty());
}

TEST_F(AgendaStoreOverLocalSource, ATeamsMeetingInALocalCalendarCarriesItsJoinLink) {
    // The fake hands out this link for the online meeting. The event itself is still created in
    // the local calendar.
    microsoft->joinURL = QUrl(QStringLiteral("https://teams.example.com/join/1"));
    MeetingDraft draft;
    draft.title = QStringLiteral("Review");
    draft.calendarId = QStringLiteral("personal/home");
    draft.start = at(2026, 1, 22, 9);
    draft.end = at(2026, 1, 22, 10);
    draft.timeZone = orvo::test::zone("Europe/Prague");
    draft.isTeamsMeeting = true;
    const MeetingResult created = await(agenda->createEvent(draft));
    EXPECT_EQ(created.joinURL, microsoft->joinURL);
    ASSERT_TRUE(created.eventId);
    EXPECT_TRUE(created.externalId);
    // The saved event is read back, since the link in the result would not show that it was stored
    // with the event.
    const auto saved = store()->event(*created.eventId);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->url, microsoft->joinURL);
}

TEST_F(AgendaStoreOverLocalSource, ChangesMadeByOtherProgramsAreAnnounced) {
    writeItem(homePath, QStringLiteral("outside.ics"),
              "BEGIN:VEVENT\r\nUID:outside\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Outside\r\n"
              "DTSTART;TZID=Europe/Prague:20260123T100000\r\nDTEND;TZID=Europe/"
              "Prague:20260123T110000\r\nEND:VEVENT\r\n");
    // The file is written behind the agenda's back, so the news arrives later through the event
    // loop. Reading before the announcement could still give the earlier state.
    EXPECT_TRUE(runUntil([this] { return announced >= 1; }));
    EXPECT_EQ(titlesOn(23), std::vector<QString>{"Outside"});
}

} // namespace
