/*
 * Exercises the writing side of the calendar store against real files on disk. A typical test lays
 * out iCalendar files in the calendar folder `home`, opens the store over them, reads an event or
 * reminder, changes it and saves or removes it. It then checks two things: what the store gives
 * back, and the bytes, names or modes of the files. Ids join the two views, since an id is the
 * file's path below the root. Files a test lays out at the start have to be there before `open()`,
 * and the query helpers need the store that `open()` makes.
 */
#include "tests/platform/calendarstore/StoreFixture.h"

#include "platform/calendarstore/CalendarStoreError.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;
using orvo::test::utc;
using orvo::test::zone;

namespace {

// Fixture with one account and one empty calendar, plus helpers that go from ids to files, from
// time ranges to events and from a failing call to its error kind.
class CalendarStoreWrite : public orvo::test::StoreFixture {
protected:
    // Access, account and calendar must exist before a store is made, and a calendar needs its
    // account first. The account's e-mail address is what later marks an attendee as the current
    // user. The store stays null here, so that a test can still add files.
    void SetUp() override {
        grantAccess();
        makeAccount(QStringLiteral("local"), {{QStringLiteral("email"), "me@example.com"}});
        home = makeCalendar(QStringLiteral("local"), QStringLiteral("home"));
    }

    // The store is opened once each test has laid out its files.
    void open() { store = makeStore(); }

    // An id such as `local/home/kept.ics` names account, calendar and file, so joining it to the
    // root gives the file itself.
    QString pathOf(const QString& id) const { return root() + u'/' + id; }

    // Dereferences `store`, so `open()` has to come first.
    std::vector<Event> eventsIn(Date from, Date to) const { return store->events(from, to); }

    // Keeps the order in which the store returns the events, so comparing with a list of dates
    // checks their order as well as their times.
    std::vector<Date> startsIn(Date from, Date to) const {
        std::vector<Date> starts;
        for (const Event& event : eventsIn(from, to))
            starts.push_back(event.start);
        return starts;
    }

    // `start` is where the occurrence stands now: a moved one is found by its new start, not by
    // the place the rule gave it. A miss marks the test as failed but does not stop it, because
    // fatal assertions cannot be used in a function that returns a value; the caller then goes on
    // with an empty event.
    Event occurrenceAt(const QString& id, Date start) const {
        const auto event = store->event(id, start);
        EXPECT_TRUE(event) << start.debugDescription().toStdString();
        return event.value_or(Event{});
    }

    // Runs the action and returns the kind of store error it throws. Exceptions of other types
    // pass through to the test framework.
    template <typename Action>
    static CalendarStoreError::Kind failureOf(Action&& action) {
        try {
            action();
        } catch (const CalendarStoreError& error) {
            return error.kind();
        }
        // Reached when nothing was thrown. The failure is recorded here; the kind returned below
        // merely satisfies the signature, and no test in this suite expects it.
        ADD_FAILURE() << "no error";
        return CalendarStoreError::Kind::fileSystem;
    }

    // Hidden files are listed too, so a temporary file left behind by a save would show up in the
    // comparison. Sorting by name makes the result stable.
    QStringList filesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The file's SEQUENCE; iCalendar's default, 0, when it has none.
    static int sequenceOf(const QByteArray& text) {
        // In multiline mode `$` matches before the line feed, so the carriage return of a CRLF
        // ending has to be allowed for. Without a match the capture is a null string, which
        // `toInt()` turns into 0. With several components the first SEQUENCE counts.
        const QRegularExpression line(QStringLiteral("^SEQUENCE:(\\d+)\r?$"),
                                      QRegularExpression::MultilineOption);
        return line.match(QString::fromUtf8(text)).captured(1).toInt();
    }

    // Folder of the calendar `local/home`, where the tests put their files.
    QString home;
    // Null until `open()`. Tests that loop over cases reset it before they lay out the next file.
    std::unique_ptr<CalendarStore> store;
};

TEST_F(CalendarStoreWrite, ANewEventGetsItsOwnPrivateFile) {
    Event event;
    event.calendarId = QStringLiteral("local/home");
    event.title = QStringLiteral("Dentist");
    // 08:00 UTC is 09:00 in Prague while winter time lasts, at UTC+1. Summer time starts on 29
    // March 2026, between the first and the second weekly occurrence.
    event.start = utc(2026, 3, 27, 8);
    event.end = utc(2026, 3, 27, 9);
    event.timeZone = zone("Europe/Prague");
    event.location = QStringLiteral("Main St. 1");
    // The comma and the line break both have to be escaped in an iCalendar text, so reading the
    // notes back checks the escaping in both directions.
    event.notes = QStringLiteral("Bring the card,\nand the form");
    event.url = QUrl(QStringLiteral("https://example.com/a?b=c"));
    // Relative alarms count in seconds from the start, so -900 is a quarter of an hour before. The
    // second alarm is a fixed instant, which needs another form of TRIGGER.
    event.alarms = {Alarm::relative(-900), Alarm::absolute(utc(2026, 3, 26, 18))};
    event.availability = EventAvailability::tentative;
    event.recurrenceRules = {QStringLiteral("FREQ=WEEKLY;COUNT=3")};
    open();
    const QString id = store->saveEvent(event);
    // Fatal, because the paths below are built from this id.
    ASSERT_TRUE(id.startsWith(QLatin1String("local/home/")));

    const QString path = pathOf(id);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(filesIn(home), QStringList{QFileInfo(path).fileName()});
    // A time written with a TZID refers to a zone definition, which has to travel in the same
    // file.
    EXPECT_TRUE(readFile(path).contains("BEGIN:VTIMEZONE"));

    // Over the change to summer time the series keeps 09:00 in Prague.
    EXPECT_EQ(startsIn(utc(2026, 3, 1), utc(2026, 5, 1)),
              (std::vector<Date>{utc(2026, 3, 27, 8), utc(2026, 4, 3, 7), utc(2026, 4, 10, 7)}));
    Event read = occurrenceAt(id, utc(2026, 3, 27, 8));
    EXPECT_EQ(read.title, event.title);
    EXPECT_EQ(read.end, event.end);
    EXPECT_EQ(read.timeZone, event.timeZone);
    EXPECT_EQ(read.location, event.location);
    EXPECT_EQ(read.notes, event.notes);
    EXPECT_EQ(read.url, event.url);
    EXPECT_EQ(read.alarms, event.alarms);
    EXPECT_EQ(read.availability, event.availability);
    EXPECT_EQ(read.recurrenceRules, event.recurrenceRules);
}

// SEQUENCE counts the changes of schedule since the event was made: none for a new event,
// whether or not it repeats, one after its first move.
TEST_F(CalendarStoreWrite, ANewEventStartsItsSequenceAtZero) {
    open();
    for (const QStringList& rules :
         {QStringList{}, QStringList{QStringLiteral("FREQ=DAILY;COUNT=3")}}) {
        SCOPED_TRACE(rules.join(u' ').toStdString());
        Event event;
        event.calendarId = QStringLiteral("local/home");
        event.title = QStringLiteral("Standup");
        event.start = utc(2026, 3, 27, 8);
        event.end = utc(2026, 3, 27, 9);
        // An empty list makes a plain event and a filled one a series. The range constructor
        // copies the strings into the event's own container.
        event.recurrenceRules = {rules.begin(), rules.end()};
        const QString id = store->saveEvent(event);
        EXPECT_EQ(sequenceOf(readFile(pathOf(id))), 0);

        // Taken from the store, so the save below changes the file just written instead of adding
        // another.
        Event moved = occurrenceAt(id, event.start);
        moved.start = utc(2026, 3, 27, 10);
        moved.end = utc(2026, 3, 27, 11);
        // From the first occurrence on, this span covers the whole series, so nothing is split off
        // and the id still names the file read below. The plain event accepts the span as well.
        store->saveEvent(moved, Span::futureEvents);
        EXPECT_EQ(sequenceOf(readFile(pathOf(id))), 1);
    }
}

TEST_F(CalendarStoreWrite, TheStoreMakesItsRootWithPrivateFolders) {
    // `this->` is needed: the local variable is already in scope in its own initialiser and hides
    // the method of the same name.
    auto options = this->options();
    // Points beside the prepared root, at a nested path, so the store has to create folders and
    // not just find one.
    options.rootPath = root() + QLatin1String("/../fresh/calendars");
    auto fresh = makeStore(options);
    const QFileInfo folder(fresh->rootPath());
    EXPECT_TRUE(folder.isDir());
    EXPECT_EQ(modeOf(folder.filePath()), 0700u);
}

TEST_F(CalendarStoreWrite, AnEditKeepsWhatTheStoreDoesNotKnow) {
    // The file carries data at several levels: a calendar property, parameters on a known
    // property, whole vendor properties and a property inside an alarm. An edit has to change the
    // known parts in place, since writing the event anew from its fields would drop these.
    writeFile(home + QLatin1String("/kept.ics"), calendarText(
        "X-WR-CALNAME:Kept\r\n"
        "BEGIN:VEVENT\r\nUID:kept\r\nDTSTART;TZID=Europe/Prague:20260310T090000\r\n"
        "DTEND;TZID=Europe/Prague:20260310T100000\r\nSUMMARY:Old title\r\n"
        "LOCATION;ALTREP=\"https://maps.example/1\";X-ORIGIN=import:Room 1\r\n"
        "X-VENDOR-COLOR;X-SHADE=dark:teal\r\nCATEGORIES:Work\r\nSEQUENCE:4\r\n"
        "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT5M\r\nX-VENDOR-SOUND:bell\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n"));
    open();
    Event event = store->event(QStringLiteral("local/home/kept.ics")).value();
    event.title = QStringLiteral("New title");
    // Adds a second alarm after the one read from the file. The first must still be matched to its
    // VALARM, or its vendor sound would be lost. The -3600 seconds come out as `-PT1H`.
    event.alarms.push_back(Alarm::relative(-3600));
    EXPECT_EQ(store->saveEvent(event), event.id);

    const QByteArray text = readFile(home + QLatin1String("/kept.ics"));
    // Most entries must survive untouched; the new title and the new trigger show that the edit
    // itself was written.
    for (const char* kept : {"X-WR-CALNAME:Kept", "ALTREP=\"https://maps.example/1\"", "X-ORIGIN=import",
                             "X-VENDOR-COLOR;X-SHADE=dark:teal", "CATEGORIES:Work", "X-VENDOR-SOUND:bell",
                             "UID:kept", "SUMMARY:New title", "TRIGGER:-PT1H"})
        EXPECT_TRUE(text.contains(kept)) << kept << "\n" << text.constData();
    EXPECT_FALSE(text.contains("Old title"));
    EXPECT_TRUE(text.contains("SEQUENCE:4")) << "a title is not a change of schedule";
}

TEST_F(CalendarStoreWrite, ThisEventWritesAnOverrideOrAnExceptionDate) {
    // A daily series of four at 00:30 in São Paulo, at UTC-3 on these dates: 29, 30 and 31 October
    // and 1 November, each at 03:30 UTC.
    writeFile(home + QLatin1String("/weekly.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:weekly\r\nDTSTART;TZID=America/Sao_Paulo:20181029T003000\r\n"
        "DURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=4\r\nSUMMARY:Series\r\nEND:VEVENT\r\n"));
    const QString id = QStringLiteral("local/home/weekly.ics");
    // The third occurrence, 1 November, moves by an hour and changes its title alone.
    open();
    Event third = occurrenceAt(id, utc(2018, 10, 31, 3, 30));
    third.title = QStringLiteral("Moved");
    third.start = utc(2018, 10, 31, 4, 30);
    third.end = utc(2018, 10, 31, 5, 30);
    EXPECT_EQ(store->saveEvent(third, Span::thisEvent), id);
    // The override is tied to the place the rule gives, 00:30, and not to its new start at 01:30.
    // That is how the rule's own occurrence on that day is replaced instead of shown twice.
    EXPECT_TRUE(readFile(pathOf(id)).contains("RECURRENCE-ID;TZID=America/Sao_Paulo:20181031T003000"));

    auto events = eventsIn(utc(2018, 10, 1), utc(2018, 12, 1));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].title, QStringLiteral("Moved"));
    EXPECT_EQ(events[2].start, utc(2018, 10, 31, 4, 30));
    EXPECT_TRUE(events[2].isDetached);
    // The moved event starts at 04:30 UTC but keeps 03:30 as its occurrence date, which is the key
    // for later edits.
    EXPECT_EQ(events[2].occurrenceDate, utc(2018, 10, 31, 3, 30));
    EXPECT_EQ(events[3].title, QStringLiteral("Series"));

    // Removing the second occurrence alone, then the moved one.
    store->removeEvent(events[1], Span::thisEvent);
    // Looked up by its present start, 04:30 UTC.
    Event moved = occurrenceAt(id, utc(2018, 10, 31, 4, 30));
    store->removeEvent(moved, Span::thisEvent);
    events = eventsIn(utc(2018, 10, 1), utc(2018, 12, 1));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].start, utc(2018, 10, 29, 3, 30));
    EXPECT_EQ(events[1].start, utc(2018, 11, 1, 3, 30));
    const QByteArray text = readFile(pathOf(id));
    EXPECT_FALSE(text.contains("RECURRENCE-ID"));
    // One exception for 30 October and one for 31 October. Dropping the override alone would not
    // be enough: the rule would bring the 31st back at 03:30 UTC with the title of the series.
    EXPECT_EQ(text.count("EXDATE"), 2);
}

TEST_F(CalendarStoreWrite, FutureEventsSplitsTheSeriesWhereTheOccurrenceStands) {
    // Daily at 09:00 in Prague, over the change to summer time, with an override on the 8th
    // occurrence.
    writeFile(home + QLatin1String("/daily.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:daily\r\nDTSTART;TZID=Europe/Prague:20260325T090000\r\n"
        "DTEND;TZID=Europe/Prague:20260325T093000\r\nRRULE:FREQ=DAILY;COUNT=10\r\nSUMMARY:Daily\r\n"
        "X-KEEP:me\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:daily\r\nRECURRENCE-ID;TZID=Europe/Prague:20260401T090000\r\n"
        "DTSTART;TZID=Europe/Prague:20260401T150000\r\nDTEND;TZID=Europe/Prague:20260401T153000\r\n"
        "SUMMARY:Afternoon\r\nEND:VEVENT\r\n"));
    const QString id = QStringLiteral("local/home/daily.ics");
    open();
    // Counting from 25 March, the fifth occurrence is 29 March, the day the clocks change: 09:00
    // in Prague is now 07:00 UTC.
    Event fifth = occurrenceAt(id, utc(2026, 3, 29, 7));
    fifth.title = QStringLiteral("Renamed");
    const QString newId = store->saveEvent(fifth, Span::futureEvents);
    ASSERT_NE(newId, id);

    const auto events = eventsIn(utc(2026, 3, 1), utc(2026, 5, 1));
    ASSERT_EQ(events.size(), 10u);
    // The first four, 25 to 28 March, stay in the old file with the old title.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events[i].id, id) << i;
        EXPECT_EQ(events[i].title, QStringLiteral("Daily")) << i;
    }
    for (std::size_t i = 4; i < 10; ++i) {
        EXPECT_EQ(events[i].id, newId) << i;
        // Index 7 is 1 April, the override. It moves to the new file with its later siblings but
        // keeps its own title, as the rename applies to the series.
        EXPECT_EQ(events[i].title, i == 7 ? QStringLiteral("Afternoon") : QStringLiteral("Renamed")) << i;
        // The override is at 15:00 in Prague, 13:00 UTC. The others follow from the index: 4 gives
        // 29 March, while 8 gives day 33 of March, which `utc()` has to carry over to 2 April.
        const Date expected = i == 7 ? utc(2026, 4, 1, 13) : utc(2026, 3, 25 + static_cast<int>(i), 7);
        EXPECT_EQ(events[i].start, expected) << i;
    }
    // The old series ends the second before; the new one counts what was left.
    EXPECT_TRUE(readFile(pathOf(id)).contains("UNTIL=20260329T065959Z"));
    EXPECT_FALSE(readFile(pathOf(id)).contains("RECURRENCE-ID"));
    const QByteArray second = readFile(pathOf(newId));
    // Ten occurrences less the four left behind make six, and the override is one of them.
    EXPECT_TRUE(second.contains("COUNT=6"));
    EXPECT_TRUE(second.contains("X-KEEP:me"));
    EXPECT_TRUE(second.contains("DTSTART;TZID=Europe/Prague:20260329T090000"));
}

TEST_F(CalendarStoreWrite, FutureEventsFromTheFirstOccurrenceMovesTheWholeSeries) {
    // Weekly at 09:00 in Prague, 08:00 UTC, on 2, 9, 16 and 23 March, all before summer time. The
    // 9th is excluded and the 16th has an override that changes only the title.
    writeFile(home + QLatin1String("/weekly.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:w\r\nDTSTART;TZID=Europe/Prague:20260302T090000\r\n"
        "DTEND;TZID=Europe/Prague:20260302T100000\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n"
        "EXDATE;TZID=Europe/Prague:20260309T090000\r\nSUMMARY:Weekly\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:w\r\nRECURRENCE-ID;TZID=Europe/Prague:20260316T090000\r\n"
        "DTSTART;TZID=Europe/Prague:20260316T090000\r\nDTEND;TZID=Europe/Prague:20260316T100000\r\n"
        "SUMMARY:Special\r\nEND:VEVENT\r\n"));
    const QString id = QStringLiteral("local/home/weekly.ics");
    open();
    Event first = occurrenceAt(id, utc(2026, 3, 2, 8));
    // An hour later, at 10:00 in Prague. The exception and the override name their occurrences by
    // the old time, 09:00, so both must shift along with the rule; left as they were, they would
    // match nothing.
    first.start = utc(2026, 3, 2, 9);
    first.end = utc(2026, 3, 2, 10);
    // Nothing comes before the first occurrence, so there is no earlier half to split off and the
    // id stays.
    EXPECT_EQ(store->saveEvent(first, Span::futureEvents), id);

    const auto events = eventsIn(utc(2026, 3, 1), utc(2026, 4, 1));
    ASSERT_EQ(events.size(), 3u) << "the exception still removes the second week";
    EXPECT_EQ(events[0].start, utc(2026, 3, 2, 9));
    EXPECT_EQ(events[1].start, utc(2026, 3, 16, 9));
    EXPECT_EQ(events[1].title, QStringLiteral("Special")) << "the override still names its occurrence";
    EXPECT_EQ(events[2].start, utc(2026, 3, 23, 9));
}

TEST_F(CalendarStoreWrite, RemovingFutureEventsEndsTheSeriesOrRemovesIt) {
    // An endless series of whole days from 1 March. Dates have no zone of their own, so they are
    // read in the store's floating zone, Prague.
    const QByteArray series = calendarText(
        "BEGIN:VEVENT\r\nUID:s\r\nDTSTART;VALUE=DATE:20260301\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Days\r\nEND:VEVENT\r\n");
    writeFile(home + QLatin1String("/days.ics"), series);
    const QString id = QStringLiteral("local/home/days.ics");
    open();
    // 23:00 UTC on 3 March is midnight of 4 March in Prague, the fourth day. Days 1 to 3 remain,
    // and the end is written as a bare date to match the DTSTART.
    store->removeEvent(occurrenceAt(id, utc(2026, 3, 3, 23)), Span::futureEvents);
    // The range runs to the next year, so a series that had not ended would give far more than
    // three.
    EXPECT_EQ(eventsIn(utc(2026, 2, 1), utc(2027, 1, 1)).size(), 3u);
    EXPECT_TRUE(readFile(pathOf(id)).contains("UNTIL=20260303"));

    // This is 1 March in Prague, the first day. No occurrence would be left, so the file goes
    // instead of staying with an empty series.
    store->removeEvent(occurrenceAt(id, utc(2026, 2, 28, 23)), Span::futureEvents);
    EXPECT_FALSE(QFileInfo::exists(pathOf(id)));
    EXPECT_TRUE(eventsIn(utc(2026, 2, 1), utc(2027, 1, 1)).empty());
}

TEST_F(CalendarStoreWrite, SpansThatCannotApplyAreRefused) {
    writeFile(home + QLatin1String("/s.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:s\r\nDTSTART:20260301T090000Z\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\n"));
    open();
    Event second = occurrenceAt(QStringLiteral("local/home/s.ics"), utc(2026, 3, 2, 9));
    // One occurrence is stored as an override, which cannot carry a rule of its own that makes it
    // repeat differently, so the request is refused.
    second.recurrenceRules = {QStringLiteral("FREQ=WEEKLY")};
    EXPECT_EQ(failureOf([&] { store->saveEvent(second, Span::thisEvent); }), CalendarStoreError::Kind::unsupported);
    // The first rule has a frequency that iCalendar does not define; the second counts in another
    // calendar scale. Both are refused when saving, before a series is made from them.
    for (const char* rule : {"FREQ=NEVER", "RSCALE=CHINESE;FREQ=YEARLY"}) {
        second.recurrenceRules = {QString::fromLatin1(rule)};
        EXPECT_EQ(failureOf([&] { store->saveEvent(second, Span::futureEvents); }),
                  CalendarStoreError::Kind::invalidItem)
            << rule;
    }
    Event gone = second;
    // The series has occurrences at 09:00 and none at 09:30, so there is nothing to remove.
    gone.occurrenceDate = utc(2026, 3, 2, 9, 30);
    EXPECT_EQ(failureOf([&] { store->removeEvent(gone); }), CalendarStoreError::Kind::notFound);
}

TEST_F(CalendarStoreWrite, TheUsersAnswerIsWrittenToTheirAttendeeEntry) {
    writeFile(home + QLatin1String("/invite.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:i\r\nDTSTART:20260301T090000Z\r\nSUMMARY:Invite\r\n"
        "ORGANIZER:mailto:boss@example.com\r\n"
        "ATTENDEE;CN=Me;RSVP=TRUE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com\r\n"
        "ATTENDEE;PARTSTAT=ACCEPTED:mailto:boss@example.com\r\nEND:VEVENT\r\n"));
    open();
    Event invite = store->event(QStringLiteral("local/home/invite.ics")).value();
    // The store recognises the user by comparing attendees with the account's address from
    // `SetUp()`. Fatal, because the status of this very entry is changed next.
    ASSERT_TRUE(invite.attendees[0].isCurrentUser);
    invite.attendees[0].status = ParticipantStatus::tentative;
    store->saveEvent(invite);
    const auto read = store->event(invite.id).value();
    EXPECT_EQ(read.attendees[0].status, ParticipantStatus::tentative);
    EXPECT_EQ(read.attendees[1].status, ParticipantStatus::accepted);
    // Only the status was changed, so the name on the same ATTENDEE line has to survive.
    EXPECT_TRUE(readFile(pathOf(invite.id)).contains("CN=Me"));
}

TEST_F(CalendarStoreWrite, RemindersAreCreatedCompletedAndRemoved) {
    // An empty folder without `components` takes events only.
    writeFile(home + QLatin1String("/components"), "VEVENT, VTODO");
    Reminder reminder;
    reminder.calendarId = QStringLiteral("local/home");
    reminder.title = QStringLiteral("Pay rent");
    // Year, month and day without hour or zone make a due date with no time.
    DateComponents due;
    due.year = 2026;
    due.month = 3;
    due.day = 5;
    reminder.due = due;
    reminder.priority = 5;
    reminder.flagged = true;
    reminder.tags = {QStringLiteral("home"), QStringLiteral("money")};
    reminder.notes = QStringLiteral("before noon");
    open();
    const QString id = store->saveReminder(reminder);

    // The local variable hides the method `open()`, which has already been called. The upper
    // bound, 6 March, lies just after the due date.
    auto open = store->incompleteReminders(std::nullopt, utc(2026, 3, 6));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].id, id);
    EXPECT_EQ(open[0].due, reminder.due);
    EXPECT_EQ(open[0].priority, 5);
    EXPECT_TRUE(open[0].flagged);
    EXPECT_EQ(open[0].tags, reminder.tags);

    Reminder done = open[0];
    // No completion date is given: the store fills it in from its own clock, which the fixture
    // holds at 12:00 UTC on 15 January 2026.
    done.isCompleted = true;
    store->saveReminder(done);
    EXPECT_TRUE(store->incompleteReminders(std::nullopt, std::nullopt).empty());
    const auto completed = store->completedReminders(utc(2026, 1, 15), utc(2026, 1, 16));
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].completionDate, utc(2026, 1, 15, 12));

    Reminder reopened = completed[0];
    reopened.isCompleted = false;
    // Cleared together with the flag, so that the reminder does not stay open with a completion
    // date.
    reopened.completionDate.reset();
    reopened.flagged = false;
    // Turns the bare date into a time in a named zone, so the form of DUE changes too. Reading it
    // back must give the same components, zone included.
    reopened.due->hour = 9;
    reopened.due->minute = 30;
    reopened.due->second = 0;
    reopened.due->timeZone = zone("America/Sao_Paulo");
    store->saveReminder(reopened);
    const auto again = store->reminder(id).value();
    EXPECT_FALSE(again.isCompleted);
    EXPECT_FALSE(again.flagged);
    EXPECT_EQ(again.due, reopened.due);

    store->removeReminder(again);
    EXPECT_FALSE(QFileInfo::exists(pathOf(id)));
    EXPECT_FALSE(store->reminder(id));
}

TEST_F(CalendarStoreWrite, AFileChangedByAnotherProgramIsNeverOverwritten) {
    writeFile(home + QLatin1String("/e.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:20260301T090000Z\r\nSUMMARY:Ours\r\nEND:VEVENT\r\n"));
    open();
    Event event = store->event(QStringLiteral("local/home/e.ics")).value();
    const QByteArray theirs = calendarText(
        "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:20260301T090000Z\r\nSUMMARY:Theirs\r\nEND:VEVENT\r\n");
    // Replaces the file behind the open store, after `event` was read from it. The event now
    // describes a state that is no longer on disk.
    writeFile(home + QLatin1String("/e.ics"), theirs);

    event.title = QStringLiteral("Mine");
    EXPECT_EQ(failureOf([&] { store->saveEvent(event); }), CalendarStoreError::Kind::changedOnDisk);
    EXPECT_EQ(failureOf([&] { store->removeEvent(event); }), CalendarStoreError::Kind::changedOnDisk);
    // Neither the refused save nor the refused removal may have touched a byte.
    EXPECT_EQ(readFile(home + QLatin1String("/e.ics")), theirs);

    // Read again, the change goes through: a lookup by id looks at the file itself.
    event = store->event(QStringLiteral("local/home/e.ics")).value();
    EXPECT_EQ(event.title, QStringLiteral("Theirs"));
    event.title = QStringLiteral("Mine");
    store->saveEvent(event);
    EXPECT_EQ(store->event(event.id)->title, QStringLiteral("Mine"));
}

TEST_F(CalendarStoreWrite, FilesThatCannotBeKeptWholeAndReadOnlyCalendarsAreLeftAlone) {
    // Reading this event works, but the store cannot carry the STRUCTURED-DATA line through a
    // rewrite. It therefore refuses the save as a whole instead of dropping the line.
    const QByteArray unknown = calendarText(
        "BEGIN:VEVENT\r\nUID:u\r\nDTSTART:20260301T090000Z\r\nSUMMARY:Future\r\n"
        "STRUCTURED-DATA;VALUE=TEXT:kept\r\nEND:VEVENT\r\n");
    writeFile(home + QLatin1String("/u.ics"), unknown);
    open();
    Event event = store->event(QStringLiteral("local/home/u.ics")).value();
    event.title = QStringLiteral("Changed");
    EXPECT_EQ(failureOf([&] { store->saveEvent(event); }), CalendarStoreError::Kind::unsafeToRewrite);
    EXPECT_EQ(readFile(home + QLatin1String("/u.ics")), unknown);

    const QString locked = makeCalendar(QStringLiteral("local"), QStringLiteral("locked"),
                                        {{QStringLiteral("readonly"), "true"}});
    writeFile(locked + QLatin1String("/l.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:l\r\nDTSTART:20260301T090000Z\r\nEND:VEVENT\r\n"));
    // The locked calendar was added after the first store was opened, so a second store is made
    // over the new layout.
    auto fresh = makeStore();
    Event lockedEvent = fresh->event(QStringLiteral("local/locked/l.ics")).value();
    EXPECT_EQ(failureOf([&] { fresh->removeEvent(lockedEvent); }), CalendarStoreError::Kind::readOnly);
    // Adding is refused as well as removing, so the flag covers the whole calendar and not just
    // its present files.
    Event added;
    added.calendarId = QStringLiteral("local/locked");
    added.start = added.end = utc(2026, 3, 1);
    EXPECT_EQ(failureOf([&] { fresh->saveEvent(added); }), CalendarStoreError::Kind::readOnly);
}

// The store's floating zone is Prague; midnight in Tokyo is the evening before there.
TEST_F(CalendarStoreWrite, AnAllDayItemIsWrittenOnTheDatesOfItsOwnZone) {
    writeFile(
        home + QLatin1String("/meeting.ics"),
        calendarText(
            "BEGIN:VEVENT\r\nUID:meeting\r\nDTSTART;TZID=Asia/Tokyo:20260510T100000\r\n"
            "DTEND;TZID=Asia/Tokyo:20260510T110000\r\nSUMMARY:Tokyo meeting\r\nEND:VEVENT\r\n"));
    open();
    // `dates` spans two lines, so it also checks that DTEND directly follows DTSTART. DTEND is
    // exclusive: one day from 10 May ends on the 11th, two days on the 12th.
    struct Case {
        const char* what;
        std::optional<TimeZone> zone;
        Date start;
        Date end;
        const char* dates;
    } cases[] = {
        {"a day of Tokyo", zone("Asia/Tokyo"), utc(2026, 5, 9, 15), utc(2026, 5, 10, 15),
         "DTSTART;VALUE=DATE:20260510\r\nDTEND;VALUE=DATE:20260511"},
        {"two days of Tokyo", zone("Asia/Tokyo"), utc(2026, 5, 9, 15), utc(2026, 5, 11, 15),
         "DTSTART;VALUE=DATE:20260510\r\nDTEND;VALUE=DATE:20260512"},
        {"a day of New York", zone("America/New_York"), utc(2026, 5, 10, 4), utc(2026, 5, 11, 4),
         "DTSTART;VALUE=DATE:20260510\r\nDTEND;VALUE=DATE:20260511"},
        {"no zone: a day of the floating zone", std::nullopt, utc(2026, 5, 9, 22),
         utc(2026, 5, 10, 22), "DTSTART;VALUE=DATE:20260510\r\nDTEND;VALUE=DATE:20260511"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Event event;
        event.calendarId = QStringLiteral("local/home");
        event.title = QString::fromUtf8(c.what);
        event.isAllDay = true;
        event.timeZone = c.zone;
        event.start = c.start;
        event.end = c.end;
        const QString id = store->saveEvent(event);
        EXPECT_TRUE(readFile(pathOf(id)).contains(c.dates)) << readFile(pathOf(id)).constData();
    }

    // The same rule for an existing timed event: its zone comes from the file, Tokyo, and the two
    // TZID times must be replaced by bare dates.
    Event meeting = store->event(QStringLiteral("local/home/meeting.ics")).value();
    meeting.isAllDay = true;
    meeting.start = utc(2026, 5, 9, 15);
    meeting.end = utc(2026, 5, 10, 15);
    store->saveEvent(meeting);
    const QByteArray text = readFile(home + QLatin1String("/meeting.ics"));
    EXPECT_TRUE(text.contains("DTSTART;VALUE=DATE:20260510\r\nDTEND;VALUE=DATE:20260511"))
        << text.constData();
}

TEST_F(CalendarStoreWrite, ARewrittenFileKeepsItsPermissions) {
    const QString path = home + QLatin1String("/shared.ics");
    writeFile(path, calendarText("BEGIN:VEVENT\r\nUID:shared\r\nDTSTART:"
                                 "20260310T090000Z\r\nSUMMARY:Shared\r\nEND:VEVENT\r\n"));
    // A new file gets 0600, so 0644 can only be seen after the save if the rewrite keeps the old
    // mode. It is set after writing and checked fatally, as the test means nothing without it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    open();
    Event event = store->event(QStringLiteral("local/home/shared.ics")).value();
    event.title = QStringLiteral("Still shared");
    store->saveEvent(event);
    EXPECT_EQ(modeOf(path), 0644u);
    EXPECT_TRUE(readFile(path).contains("SUMMARY:Still shared"));
}

// Completing a repeating reminder completes that occurrence: the series moves on to the next
// one and the occurrence stays on record as a completed reminder of its own.
TEST_F(CalendarStoreWrite, CompletingARepeatingReminderMovesTheSeriesOn) {
    // `movedTimes` is the next occurrence after 5 March: the 12th for the weekly rule, the 7th for
    // every second day. DTSTART and DUE move by the same step. A count falls from 3 to 2, as one
    // occurrence is used up, while an endless rule stays as it is.
    struct Case {
        const char* what;
        const char* rule;
        const char* movedTimes;
        const char* movedRule;
    } cases[] = {
        {"weekly, counted", "FREQ=WEEKLY;COUNT=3",
         "DTSTART;TZID=Europe/Prague:20260312T090000\r\nDUE;TZID=Europe/Prague:20260312T100000",
         "COUNT=2"},
        {"every other day, endless", "FREQ=DAILY;INTERVAL=2",
         "DTSTART;TZID=Europe/Prague:20260307T090000\r\nDUE;TZID=Europe/Prague:20260307T100000",
         "FREQ=DAILY;INTERVAL=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = home + QLatin1String("/water.ics");
        // The alarm is a fixed instant, 09:00 UTC, which is the due time of 10:00 in Prague.
        // Unlike a relative trigger it does not follow the new dates by itself, so the store has
        // to move it.
        const QByteArray item =
            QByteArray("BEGIN:VTODO\r\nUID:water\r\nDTSTART;TZID=Europe/Prague:20260305T090000\r\n"
                       "DUE;TZID=Europe/Prague:20260305T100000\r\nSUMMARY:Water the plants\r\n"
                       "RRULE:") +
            QByteArray(c.rule) +
            QByteArray("\r\nSTATUS:NEEDS-ACTION\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                       "DESCRIPTION:Water\r\nTRIGGER;VALUE=DATE-TIME:20260305T090000Z\r\n"
                       "END:VALARM\r\nEND:VTODO\r\n");
        writeFile(path, calendarText(QByteArray(item).constData()));
        open();
        Reminder reminder = store->reminder(QStringLiteral("local/home/water.ics")).value();
        ASSERT_TRUE(reminder.hasRecurrenceRules());
        reminder.isCompleted = true;
        EXPECT_EQ(store->saveReminder(reminder), reminder.id);

        const QByteArray series = readFile(path);
        EXPECT_TRUE(series.contains(c.movedTimes)) << series.constData();
        EXPECT_TRUE(series.contains(c.movedRule)) << series.constData();
        EXPECT_TRUE(series.contains("STATUS:NEEDS-ACTION")) << series.constData();
        EXPECT_FALSE(series.contains("COMPLETED:")) << series.constData();
        const auto open = store->reminder(reminder.id).value();
        EXPECT_FALSE(open.isCompleted);
        ASSERT_EQ(open.alarms.size(), 1u);
        // Checks that the alarm has left its old instant, not where it has gone.
        EXPECT_NE(open.alarms[0].absoluteDate, std::optional(utc(2026, 3, 5, 9)))
            << "the alarm moves along";

        // The finished occurrence is a separate reminder with its own id. It keeps the old due
        // day, 5 March, and has no rule, or it would start a second series.
        const auto completed = store->completedReminders(std::nullopt, std::nullopt);
        ASSERT_EQ(completed.size(), 1u);
        EXPECT_NE(completed[0].id, reminder.id);
        EXPECT_EQ(completed[0].title, QStringLiteral("Water the plants"));
        EXPECT_EQ(completed[0].due->day, 5);
        EXPECT_FALSE(completed[0].hasRecurrenceRules());
        EXPECT_EQ(completed[0].completionDate, utc(2026, 1, 15, 12));

        // Both are removed because the next case reuses the file name and expects exactly one
        // completed reminder in an unbounded query.
        store->removeReminder(completed[0]);
        store->removeReminder(open);
        store.reset();
    }
}

TEST_F(CalendarStoreWrite, CompletingTheLastOccurrenceCompletesTheReminder) {
    const QString path = home + QLatin1String("/last.ics");
    writeFile(path,
              calendarText("BEGIN:VTODO\r\nUID:last\r\nDUE;VALUE=DATE:20260305\r\nSUMMARY:Last\r\n"
                           "RRULE:FREQ=DAILY;COUNT=1\r\nEND:VTODO\r\n"));
    open();
    Reminder reminder = store->reminder(QStringLiteral("local/home/last.ics")).value();
    // COUNT=1 leaves no next occurrence to move to, so the reminder itself is completed. No
    // separate record is made, which is why the folder still holds one file.
    reminder.isCompleted = true;
    store->saveReminder(reminder);
    EXPECT_TRUE(store->reminder(reminder.id)->isCompleted);
    EXPECT_EQ(filesIn(home), QStringList{QStringLiteral("last.ics")});
}

// As for events: a new reminder has had no change of schedule, whether or not it repeats.
TEST_F(CalendarStoreWrite, ANewReminderStartsItsSequenceAtZero) {
    writeFile(home + QLatin1String("/components"), "VEVENT, VTODO");
    open();
    for (const QStringList& rules :
         {QStringList{}, QStringList{QStringLiteral("FREQ=WEEKLY;COUNT=4")}}) {
        SCOPED_TRACE(rules.join(u' ').toStdString());
        Reminder reminder;
        reminder.calendarId = QStringLiteral("local/home");
        reminder.title = QStringLiteral("Water the plants");
        DateComponents due;
        due.year = 2026;
        due.month = 3;
        due.day = 5;
        reminder.due = due;
        reminder.recurrenceRules = {rules.begin(), rules.end()};
        const QString id = store->saveReminder(reminder);
        EXPECT_EQ(sequenceOf(readFile(pathOf(id))), 0);

        Reminder moved = store->reminder(id).value();
        // Moving the due date is a change of schedule. Saving a reminder takes no span, so the
        // repeating one is changed as a whole, in the same file.
        moved.due->day = 6;
        store->saveReminder(moved);
        EXPECT_EQ(sequenceOf(readFile(pathOf(id))), 1);
    }
}

// The reader of iCalendar files trims every value; a rewrite for any other reason must still
// write the texts back as the file held them, whatever its lines end with.
TEST_F(CalendarStoreWrite, ARewriteKeepsTheWhiteSpaceAroundTheTexts) {
    // In the folded case the line break and the first space after it are the fold, and the second
    // space belongs to the text: `Pay`, then ` rent `, gives `Pay rent `. The rewrite puts it on
    // one line. For place and notes the file alone shows the result.
    struct Case {
        const char* what;
        const char* line;     // as another program wrote it
        const char* expected; // the same text as the rewrite writes it
        QString title;        // the title the store reads
    } cases[] = {
        {"spaces around the title", "SUMMARY:  Pay rent  ", "SUMMARY:  Pay rent  ",
         QStringLiteral("  Pay rent  ")},
        {"a title folded before its last word", "SUMMARY:Pay\r\n  rent ", "SUMMARY:Pay rent ",
         QStringLiteral("Pay rent ")},
        {"a tab after the place", "SUMMARY:Rent\r\nLOCATION:Home\t", "LOCATION:Home\t",
         QStringLiteral("Rent")},
        {"notes that end in a line break and a space",
         "SUMMARY:Rent\r\nDESCRIPTION:Bring the receipt\\n ", "DESCRIPTION:Bring the receipt\\n ",
         QStringLiteral("Rent")},
    };
    const std::pair<const char*, QByteArray> endings[] = {
        {"CRLF", "\r\n"}, {"LF", "\n"}, {"CR alone", "\r"}};
    for (const auto& [endingName, ending] : endings) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", lines ending in " + endingName);
            const QString path = home + QLatin1String("/rent.ics");
            const QByteArray item = QByteArray("BEGIN:VTODO\r\nUID:rent\r\n") + c.line +
                                    "\r\nDUE;VALUE=DATE:20260305\r\nEND:VTODO\r\n";
            // The text is built with CRLF and then converted as a whole, so the break inside a
            // folded line changes too.
            writeFile(path, calendarText(item.constData()).replace("\r\n", ending));
            open();
            Reminder reminder = store->reminder(QStringLiteral("local/home/rent.ics")).value();
            EXPECT_EQ(reminder.title, c.title);
            // Changes something other than the texts, to force a rewrite in which they should come
            // out untouched.
            reminder.due->day = 6;
            store->saveReminder(reminder);
            const QByteArray written = readFile(path);
            // The rewrite uses CRLF whatever the file had before. The line ends on both sides of
            // the text make the match cover the whole line, so a lost or added space at its end is
            // noticed.
            EXPECT_TRUE(written.contains(QByteArray("\r\n" + QByteArray(c.expected) + "\r\n")))
                << written.constData();
            EXPECT_TRUE(written.contains("DUE;VALUE=DATE:20260306")) << written.constData();
            store.reset();
        }
    }
}

// The override names its place without a zone, as some programs write it: it is 10:00 in
// New York, where the series is, and goes with the series' later half when it is split there.
TEST_F(CalendarStoreWrite, AZonelessOverrideIsFoundAndSplitWithItsSeries) {
    writeFile(home + QLatin1String("/ny.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:ny\r\nDTSTART;TZID=America/New_York:20260105T100000\r\nDURATION:PT1H\r\n"
        "RRULE:FREQ=DAILY;COUNT=4\r\nSUMMARY:Series\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:ny\r\nRECURRENCE-ID:20260107T100000\r\n"
        "DTSTART;TZID=America/New_York:20260107T120000\r\nDURATION:PT1H\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n"));
    open();
    // New York is at UTC-5 in January, so 10:00 is 15:00 UTC. The third start is the override's
    // 12:00, 17:00 UTC. Were its zoneless place not matched to the series, 15:00 on the 7th would
    // appear as well.
    const std::vector<Date> expected{utc(2026, 1, 5, 15), utc(2026, 1, 6, 15), utc(2026, 1, 7, 17),
                                     utc(2026, 1, 8, 15)};
    EXPECT_EQ(startsIn(utc(2026, 1, 1), utc(2026, 1, 10)), expected);

    Event moved = occurrenceAt(QStringLiteral("local/home/ny.ics"), utc(2026, 1, 7, 17));
    EXPECT_EQ(moved.occurrenceDate, utc(2026, 1, 7, 15));
    moved.title = QStringLiteral("Moved and renamed");
    // The split falls at the occurrence's original place, 15:00 UTC on 7 January. The 5th and 6th
    // stay in the old file; the override and the 8th go to the new one.
    const QString later = store->saveEvent(moved, Span::futureEvents);
    EXPECT_NE(later, moved.id);
    EXPECT_FALSE(readFile(home + QLatin1String("/ny.ics")).contains("RECURRENCE-ID"));
    // The starts are the same as before the split: the 8th stays at 15:00 UTC and does not take
    // over the override's later hour.
    EXPECT_EQ(startsIn(utc(2026, 1, 1), utc(2026, 1, 10)), expected);
}

} // namespace
