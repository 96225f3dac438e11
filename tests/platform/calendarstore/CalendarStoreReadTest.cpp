/*
 * Fills a small store on disk and checks what a reader gets back: accounts, calendars, events in a
 * window, single items by id, reminders, and the list of files that could not be used. SetUp()
 * writes the same two accounts and three calendars for each test; a test adds its item files,
 * makes the store and then compares, so files have to be in place before makeStore() unless a
 * later change is the point. Event times are expected in UTC although items are written in several
 * zones, which leaves the conversions to the store.
 */
#include "tests/platform/calendarstore/StoreFixture.h"

#include "platform/calendarstore/CalendarStoreError.h"

#include <QFile>
#include <QScopeGuard>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;
using orvo::test::utc;

namespace {

// Stands in for a writer at each named pipe: a reader that opened one is let go at once, and
// counted, so that such a reader fails the test instead of hanging it.
class PipeWatch {
public:
    explicit PipeWatch(QStringList pipes)
        : thread_([this, pipes = std::move(pipes)] {
              while (!stop_) {
                  for (const QString& pipe : pipes) {
                      // With O_NONBLOCK, opening a pipe for writing fails at once when nobody has
                      // it open for reading, so success means that a reader was there. A reader
                      // blocked in its own open is released by this, and the close then gives it
                      // the end of the file.
                      const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                      if (writer >= 0) {
                          ++readers_;
                          ::close(writer);
                      }
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}
    // The flag goes first, or join() would wait forever; destroying a thread not yet joined would
    // end the program.
    ~PipeWatch() {
        stop_ = true;
        thread_.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    // Counts successful opens, so a reader that stays through several rounds is counted more than
    // once; only zero has an exact meaning.
    int readersLetGo() const { return readers_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> readers_{0};
    // Declared last because it starts running in the constructor and uses the two members above,
    // which have to be initialized by then.
    std::thread thread_;
};

class CalendarStoreRead : public orvo::test::StoreFixture {
protected:
    void SetUp() override {
        grantAccess();
        makeAccount(QStringLiteral("personal"), {{QStringLiteral("email"), "me@example.com\n"}});
        home = makeCalendar(QStringLiteral("personal"), QStringLiteral("home"),
                            {{QStringLiteral("displayname"), "Home"},
                             {QStringLiteral("color"), "#ff8800"},
                             {QStringLiteral("components"), "VEVENT"},
                             {QStringLiteral("availability"), "busy free"}});
        tasks = makeCalendar(QStringLiteral("personal"), QStringLiteral("tasks"),
                             {{QStringLiteral("displayname"), "Tasks"}, {QStringLiteral("components"), "VTODO"}});
        makeAccount(QStringLiteral("work"), {{QStringLiteral("displayname"), "Work"}, {QStringLiteral("type"), "caldav"}});
        // team is the awkward one: a space in its folder name, a readonly file with nothing in it,
        // an availability of none and a colour that cannot be read. It takes both kinds of item,
        // so it shows up in both lists of calendars.
        team = makeCalendar(QStringLiteral("work"), QStringLiteral("Team Plans"),
                            {{QStringLiteral("components"), "VEVENT, VTODO"},
                             {QStringLiteral("readonly"), ""},
                             {QStringLiteral("subscribed"), "true"},
                             {QStringLiteral("availability"), "none"},
                             {QStringLiteral("color"), "not a colour"}});
    }

    QString home;
    QString tasks;
    QString team;
};

TEST_F(CalendarStoreRead, AccountsAndCalendarsComeFromTheFolders) {
    auto store = makeStore();
    const auto accounts = store->accounts();
    ASSERT_EQ(accounts.size(), 2u);
    // With no displayname the folder name becomes the title, and the line break after the address
    // is dropped.
    EXPECT_EQ(accounts[0], (Account{QStringLiteral("personal"), QStringLiteral("personal"), AccountType::local,
                                    QStringLiteral("me@example.com")}));
    EXPECT_EQ(accounts[1], (Account{QStringLiteral("work"), QStringLiteral("Work"), AccountType::calDAV, std::nullopt}));

    const auto events = store->calendars(EntityType::event);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (StoreCalendar{QStringLiteral("personal/home"), QStringLiteral("personal"), QStringLiteral("Home"),
                                        QStringLiteral("#FF8800"), true, false, false, true,
                                        AvailabilityMask::busy | AvailabilityMask::free}));
    // The space is written %20 in the id but stays a space in the title. The empty readonly file
    // counts by being there, and the unreadable colour becomes no colour instead of an error.
    EXPECT_EQ(events[1], (StoreCalendar{QStringLiteral("work/Team%20Plans"), QStringLiteral("work"),
                                        QStringLiteral("Team Plans"), std::nullopt, true, true, true, false,
                                        AvailabilityMask::none}));
    const auto reminders = store->calendars(EntityType::reminder);
    ASSERT_EQ(reminders.size(), 2u);
    EXPECT_EQ(reminders[0].id, QStringLiteral("personal/tasks"));
    EXPECT_EQ(reminders[1].id, QStringLiteral("work/Team%20Plans"));
}

TEST_F(CalendarStoreRead, DefaultCalendarIsTheNamedOneWhenItTakesNewItems) {
    // team cannot be written to, so a second calendar is needed that can be named and differs from
    // the fallback, personal/home.
    makeCalendar(QStringLiteral("work"), QStringLiteral("mine"), {{QStringLiteral("components"), "VEVENT"}});
    struct Case {
        const char* what;
        QByteArray named;
        const char* expected;
    } cases[] = {
        {"no file: the first that takes events", {}, "personal/home"},
        {"a writable calendar", "work/mine\n", "work/mine"},
        {"a read-only calendar is passed over", "work/Team%20Plans", "personal/home"},
        {"an id that leaves the store", "../../etc", "personal/home"},
    };
    for (const auto& c : cases) {
        QFile::remove(root() + QLatin1String("/default-event-calendar"));
        if (!c.named.isEmpty())
            writeFile(root() + QLatin1String("/default-event-calendar"), c.named);
        auto store = makeStore();
        ASSERT_TRUE(store->defaultCalendar(EntityType::event)) << c.what;
        EXPECT_EQ(store->defaultCalendar(EntityType::event)->id, QString::fromLatin1(c.expected)) << c.what;
    }
}

TEST_F(CalendarStoreRead, EventsOfAWindowComeFromTheChosenCalendarsInOrder) {
    // Prague is one hour ahead of UTC in early March, so 09:30 there is 08:30 UTC. 2 March 2026 is
    // a Monday, and BYDAY=MO,WE puts the next occurrence on Wednesday the 4th.
    writeFile(home + QLatin1String("/standup.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:standup@example.com\r\nDTSTART;TZID=Europe/Prague:20260302T093000\r\n"
        "DTEND;TZID=Europe/Prague:20260302T094500\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\nSUMMARY:Stand-up\r\n"
        "TRANSP:TRANSPARENT\r\nORGANIZER;CN=Boss:mailto:boss@example.com\r\n"
        "ATTENDEE;CN=Me;PARTSTAT=TENTATIVE:mailto:ME@example.com\r\n"
        "ATTENDEE;PARTSTAT=ACCEPTED:mailto:boss@example.com\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER;RELATED=END:PT0S\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n"));
    // An all-day event ends on the day after its last, so these dates cover 3 and 4 March.
    writeFile(team + QLatin1String("/offsite.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:offsite\r\nDTSTART;VALUE=DATE:20260303\r\nDTEND;VALUE=DATE:20260305\r\n"
        "SUMMARY:Offsite\r\nLOCATION:Brno\r\nGEO:49.19;16.61\r\nURL:https://example.com/offsite\r\n"
        "ATTACH;FILENAME=plan.pdf;SIZE=2048:https://example.com/plan.pdf\r\nEND:VEVENT\r\n"));
    writeFile(tasks + QLatin1String("/ignored.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:elsewhere\r\nDTSTART:20260303T090000Z\r\nEND:VEVENT\r\n"));
    auto store = makeStore();

    // The window takes in the stand-up of the 2nd, the offsite and the stand-up of the 4th, in
    // order of start; that makes three events from two files.
    const auto all = store->events(utc(2026, 3, 2), utc(2026, 3, 5));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].title, QStringLiteral("Stand-up"));
    EXPECT_EQ(all[1].title, QStringLiteral("Offsite"));
    EXPECT_EQ(all[2].start, utc(2026, 3, 4, 8, 30));

    const Event& standup = all[0];
    EXPECT_EQ(standup.id, QStringLiteral("personal/home/standup.ics"));
    EXPECT_EQ(standup.externalId, QStringLiteral("standup@example.com"));
    EXPECT_EQ(standup.end, utc(2026, 3, 2, 8, 45));
    EXPECT_EQ(standup.timeZone, orvo::test::zone("Europe/Prague"));
    EXPECT_TRUE(standup.isRecurring);
    EXPECT_EQ(standup.recurrenceRules, std::vector<QString>{QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE")});
    EXPECT_EQ(standup.availability, EventAvailability::free);
    // Alarms are seconds from the start: ten minutes before is -600, and one at the end of a
    // 15-minute meeting is 900.
    EXPECT_EQ(standup.alarms, (std::vector<Alarm>{Alarm::relative(-600), Alarm::relative(900)}));
    ASSERT_EQ(standup.attendees.size(), 2u);
    EXPECT_EQ(standup.attendees[0].status, ParticipantStatus::tentative);
    // The attendee's address differs from the one in the account's email file only in case.
    EXPECT_TRUE(standup.attendees[0].isCurrentUser);
    EXPECT_FALSE(standup.attendees[1].isCurrentUser);
    ASSERT_TRUE(standup.organizer);
    EXPECT_EQ(standup.organizer->name, QStringLiteral("Boss"));

    const Event& offsite = all[1];
    EXPECT_TRUE(offsite.isAllDay);
    // A day begins at midnight local time, here an hour ahead of UTC: 3 March starts at 23:00 UTC
    // on the 2nd, and the end, 5 March, at 23:00 on the 4th.
    EXPECT_EQ(offsite.start, utc(2026, 3, 2, 23));
    EXPECT_EQ(offsite.end, utc(2026, 3, 4, 23));
    EXPECT_FALSE(offsite.timeZone);
    EXPECT_EQ(offsite.availability, EventAvailability::notSupported);
    EXPECT_EQ(offsite.geo, (GeoCoordinates{49.19, 16.61}));
    EXPECT_EQ(offsite.url, QUrl(QStringLiteral("https://example.com/offsite")));
    ASSERT_EQ(offsite.attachments.size(), 1u);
    EXPECT_EQ(offsite.attachments[0].fileName, QStringLiteral("plan.pdf"));
    EXPECT_EQ(offsite.attachments[0].fileSize, 2048);

    const auto onlyTeam = store->events(utc(2026, 3, 1), utc(2026, 3, 31),
                                        std::vector<QString>{QStringLiteral("work/Team%20Plans")});
    ASSERT_EQ(onlyTeam.size(), 1u);
    EXPECT_EQ(onlyTeam[0].title, QStringLiteral("Offsite"));
    // An empty list of calendars means none of them, whereas leaving the argument out means all.
    EXPECT_TRUE(store->events(utc(2026, 3, 1), utc(2026, 3, 31), std::vector<QString>{}).empty());
}

// A window is read from the parsed files the store keeps: a file is not looked at again
// until a change to it is noticed. (Here nothing watches, so only a lookup by id, which
// checks the file itself, sees the new contents.)
TEST_F(CalendarStoreRead, WindowReadsReuseParsedFilesUntilAChangeIsNoticed) {
    const QByteArray first = calendarText("BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260302T090000Z\r\n"
                                          "DTEND:20260302T100000Z\r\nSUMMARY:First\r\nEND:VEVENT\r\n");
    writeFile(home + QLatin1String("/a.ics"), first);
    auto quiet = options();
    quiet.watchForChanges = false;
    auto store = makeStore(quiet);
    ASSERT_EQ(store->events(utc(2026, 3, 1), utc(2026, 3, 31)).at(0).title, QStringLiteral("First"));

    QByteArray second = first;
    second.replace("SUMMARY:First", "SUMMARY:Second, longer");
    writeFile(home + QLatin1String("/a.ics"), second);
    // The order of these three reads is the test: the window still shows the kept parse, the
    // lookup by id replaces it, and the window then shows the new title without any notice of a
    // change. With the lookup first, the old title could not be seen.
    EXPECT_EQ(store->events(utc(2026, 3, 1), utc(2026, 3, 31)).at(0).title, QStringLiteral("First"));
    EXPECT_EQ(store->event(QStringLiteral("personal/home/a.ics"))->title, QStringLiteral("Second, longer"));
    EXPECT_EQ(store->events(utc(2026, 3, 1), utc(2026, 3, 31)).at(0).title, QStringLiteral("Second, longer"));
}

TEST_F(CalendarStoreRead, ItemsAreFoundByIdAndByTheStartOfAnOccurrence) {
    writeFile(home + QLatin1String("/daily.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:d\r\nDTSTART:20260301T080000Z\r\nDURATION:PT30M\r\nRRULE:FREQ=DAILY\r\n"
        "EXDATE:20260301T080000Z\r\nSUMMARY:Daily\r\nEND:VEVENT\r\n"));
    auto store = makeStore();
    const QString id = QStringLiteral("personal/home/daily.ics");
    ASSERT_TRUE(store->event(id));
    // Without a start the item is answered with its own DTSTART, even though EXDATE takes that
    // very occurrence out of the series.
    EXPECT_EQ(store->event(id)->start, utc(2026, 3, 1, 8));
    const auto occurrence = store->event(id, utc(2026, 6, 10, 8));
    ASSERT_TRUE(occurrence);
    EXPECT_EQ(occurrence->end, utc(2026, 6, 10, 8, 30));
    // A start has to match to the second; one second past 08:00 finds nothing, and neither does
    // the excluded day.
    EXPECT_FALSE(store->event(id, utc(2026, 6, 10, 8, 0, 1)));
    EXPECT_FALSE(store->event(id, utc(2026, 3, 1, 8)));
    EXPECT_FALSE(store->event(QStringLiteral("personal/home/none.ics")));
    EXPECT_FALSE(store->reminder(id));
}

TEST_F(CalendarStoreRead, RemindersByDueWindowAndByCompletion) {
    const auto todo = [&](const char* name, const char* body) {
        writeFile(tasks + u'/' + QLatin1String(name), calendarText(body));
    };
    todo("a.ics", "BEGIN:VTODO\r\nUID:a\r\nSUMMARY:Pay rent\r\nDUE;VALUE=DATE:20260305\r\nPRIORITY:1\r\n"
                  "CATEGORIES:home,money\r\nX-ORVO-FLAGGED:TRUE\r\nURL:https://bank.example\r\nEND:VTODO\r\n");
    todo("b.ics", "BEGIN:VTODO\r\nUID:b\r\nSUMMARY:Call\r\nDUE;TZID=America/Sao_Paulo:20260303T093000\r\n"
                  "END:VTODO\r\n");
    todo("c.ics", "BEGIN:VTODO\r\nUID:c\r\nSUMMARY:Someday\r\nEND:VTODO\r\n");
    todo("d.ics", "BEGIN:VTODO\r\nUID:d\r\nSUMMARY:Done\r\nDUE:20260301T100000Z\r\nSTATUS:COMPLETED\r\n"
                  "COMPLETED:20260302T120000Z\r\nEND:VTODO\r\n");
    auto store = makeStore();

    // Order is kept and compared too, as the reminders are expected sorted by due time with
    // undated ones last.
    const auto titles = [](const std::vector<Reminder>& reminders) {
        std::vector<QString> result;
        for (const Reminder& reminder : reminders)
            result.push_back(reminder.title);
        return result;
    };
    // The completed item is left out although it was due on 1 March, and the undated one because a
    // window was given.
    EXPECT_EQ(titles(store->incompleteReminders(utc(2026, 3, 1), utc(2026, 3, 10))),
              (std::vector<QString>{QStringLiteral("Call"), QStringLiteral("Pay rent")}));
    EXPECT_EQ(titles(store->incompleteReminders(std::nullopt, utc(2026, 3, 4))),
              std::vector<QString>{QStringLiteral("Call")});
    EXPECT_EQ(titles(store->incompleteReminders(std::nullopt, std::nullopt)),
              (std::vector<QString>{QStringLiteral("Call"), QStringLiteral("Pay rent"), QStringLiteral("Someday")}));
    // The window is matched against COMPLETED, 2 March at noon, and not against DUE, which is on 1
    // March.
    EXPECT_EQ(titles(store->completedReminders(utc(2026, 3, 2), utc(2026, 3, 3))),
              std::vector<QString>{QStringLiteral("Done")});
    EXPECT_TRUE(store->completedReminders(utc(2026, 3, 3), utc(2026, 3, 4)).empty());

    const auto rent = store->reminder(QStringLiteral("personal/tasks/a.ics"));
    ASSERT_TRUE(rent);
    EXPECT_EQ(rent->priority, 1);
    EXPECT_TRUE(rent->flagged);
    EXPECT_EQ(rent->tags, (std::vector<QString>{QStringLiteral("home"), QStringLiteral("money")}));
    EXPECT_EQ(rent->url, QUrl(QStringLiteral("https://bank.example")));
    ASSERT_TRUE(rent->due);
    // A due date given as a day keeps no hour, so it is not mistaken for midnight.
    EXPECT_EQ(rent->due->day, 5);
    EXPECT_FALSE(rent->due->hour);
    const auto call = store->reminder(QStringLiteral("personal/tasks/b.ics"));
    // The hour stays as written in the item's own zone, 9, rather than being turned into UTC,
    // which would give 12.
    EXPECT_EQ(call->due->hour, 9);
    EXPECT_EQ(call->due->timeZone, orvo::test::zone("America/Sao_Paulo"));
}

TEST_F(CalendarStoreRead, MalformedFilesAreSkippedReportedAndLeftAlone) {
    const QByteArray garbage = "this is not a calendar";
    // Two items with different UIDs in one file; the file is refused whole, not read for its first
    // item.
    const QByteArray twoItems = calendarText(
        "BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20260301T080000Z\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:y\r\nDTSTART:20260301T090000Z\r\nEND:VEVENT\r\n");
    const QByteArray large = calendarText("BEGIN:VEVENT\r\nUID:l\r\nDTSTART:20260301T080000Z\r\nDESCRIPTION:") +
                             QByteArray(5000, 'x') + "\r\nEND:VEVENT\r\n";
    // February has no 30th, so this rule never gives an occurrence however many minutes are tried.
    const QByteArray hostile =
        calendarText("BEGIN:VEVENT\r\nUID:m\r\nDTSTART:20260101T090000Z\r\n"
                     "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\r\nEND:VEVENT\r\n");
    // Read well, but a window of it costs more than a read may spend.
    const QByteArray everySecond =
        calendarText("BEGIN:VEVENT\r\nUID:s\r\nDTSTART:20260301T090000Z\r\n"
                     "RRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n");
    // A lone 0xE9 is an accented letter in Latin-1 but not valid UTF-8 in front of a carriage
    // return.
    const QByteArray latin1 = calendarText("BEGIN:VEVENT\r\nUID:c\r\nDTSTART:20260301T080000Z\r\n"
                                           "SUMMARY:Caf\xE9\r\nEND:VEVENT\r\n");
    // The literal is split because B is a hexadecimal digit and would be taken into the \xFE
    // escape. The length is given, 2 bytes of mark and 7 characters of 2 bytes, since the zeros
    // would otherwise end the text early.
    const QByteArray utf16("\xFF\xFE"
                           "B\0E\0G\0I\0N\0:\0V\0",
                           16);
    writeFile(home + QLatin1String("/garbage.ics"), garbage);
    writeFile(home + QLatin1String("/two.ics"), twoItems);
    writeFile(home + QLatin1String("/large.ics"), large);
    writeFile(home + QLatin1String("/hostile.ics"), hostile);
    writeFile(home + QLatin1String("/seconds.ics"), everySecond);
    writeFile(home + QLatin1String("/latin1.ics"), latin1);
    writeFile(home + QLatin1String("/utf16.ics"), utf16);
    writeFile(home + QLatin1String("/good.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:g\r\nDTSTART:20260301T100000Z\r\nSUMMARY:Good\r\nEND:VEVENT\r\n"));
    // Hidden files and the link made below are neither read nor reported: following the link would
    // show Good twice.
    writeFile(home + QLatin1String("/.hidden.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:h\r\nDTSTART:20260301T100000Z\r\nEND:VEVENT\r\n"));
    ASSERT_EQ(::symlink((home + QLatin1String("/good.ics")).toUtf8().constData(),
                        (home + QLatin1String("/link.ics")).toUtf8().constData()), 0);
    auto options = this->options();
    options.maximumFileSize = 4096;
    auto store = makeStore(options);

    // The window is read before the list is asked for, as seconds.ics parses well and only its
    // expansion is too much: from 1 March at 09:00 to 1 April it has about 2.6 million
    // occurrences.
    const auto events = store->events(utc(2026, 2, 1), utc(2026, 4, 1));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, QStringLiteral("Good"));
    const auto malformed = store->malformedFiles();
    const char* expected[] = {"garbage.ics", "hostile.ics", "large.ics", "latin1.ics",
                              "seconds.ics", "two.ics",     "utf16.ics"};
    ASSERT_EQ(malformed.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(malformed[i].path,
                  QStringLiteral("personal/home/") + QString::fromLatin1(expected[i]));
        EXPECT_FALSE(malformed[i].reason.isEmpty()) << expected[i];
    }
    EXPECT_EQ(readFile(home + QLatin1String("/garbage.ics")), garbage);
    EXPECT_EQ(readFile(home + QLatin1String("/two.ics")), twoItems);
    EXPECT_EQ(readFile(home + QLatin1String("/hostile.ics")), hostile);
    EXPECT_EQ(readFile(home + QLatin1String("/seconds.ics")), everySecond);
    EXPECT_EQ(readFile(home + QLatin1String("/latin1.ics")), latin1);
    EXPECT_EQ(readFile(home + QLatin1String("/utf16.ics")), utf16);
    EXPECT_FALSE(store->event(QStringLiteral("personal/home/two.ics")));
}

TEST_F(CalendarStoreRead, NamedPipesInPlaceOfFilesAreNeverOpened) {
    const QString piped = makeCalendar(QStringLiteral("personal"), QStringLiteral("piped"));
    writeFile(piped + QLatin1String("/good.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:g\r\nDTSTART:20260301T100000Z\r\nSUMMARY:Good\r\nEND:VEVENT\r\n"));
    QStringList pipes{root() + QLatin1String("/default-event-calendar"),
                      root() + QLatin1String("/work/displayname")};
    for (const char* name : {"displayname", "color", "components", "readonly", "pipe.ics"})
        pipes.append(piped + u'/' + QLatin1String(name));
    // SetUp() wrote a plain file here, and mkfifo fails on a path that exists.
    QFile::remove(root() + QLatin1String("/work/displayname"));
    for (const QString& pipe : pipes)
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0) << pipe.toStdString();
    // Started before the store is made, so a reader that does open a pipe finds a writer and is
    // counted rather than blocked for good.
    const PipeWatch watch(pipes);

    auto store = makeStore();
    const auto events = store->events(utc(2026, 2, 1), utc(2026, 4, 1));

    EXPECT_EQ(watch.readersLetGo(), 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, QStringLiteral("Good"));
    EXPECT_EQ(store->calendar(QStringLiteral("personal/piped"))->title, QStringLiteral("piped"));
    EXPECT_EQ(store->accounts().at(1).title, QStringLiteral("work"));
}

TEST_F(CalendarStoreRead, FilesAndFoldersWhoseNamesCannotBeUsedAreLeftAloneWithAReason) {
    const QByteArray event = calendarText(
        "BEGIN:VEVENT\r\nUID:n\r\nDTSTART:20260301T100000Z\r\nSUMMARY:Named\r\nEND:VEVENT\r\n");
    const QByteArray folder = QFile::encodeName(home);
    // Goes through ::open with raw bytes, since a path held as a QString cannot carry a byte that
    // is not valid UTF-8. The QFile takes over the descriptor and closes it.
    const auto writeRaw = [&](const QByteArray& path) {
        QFile file;
        ASSERT_TRUE(file.open(::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600),
                              QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write(event);
    };
    writeRaw(folder + "/caf\xE9.ics");
    writeRaw(folder + "/two\nlines.ics");
    writeRaw(folder + "/good.ics");
    // The file put in this folder has a plain name and good contents, so only the folder's own
    // name can keep its event out.
    const QByteArray latin1Folder = QFile::encodeName(root()) + "/personal/f\xEAtes";
    ASSERT_EQ(::mkdir(latin1Folder.constData(), 0700), 0);
    writeRaw(latin1Folder + "/good.ics");
    // The temporary folder cannot remove names it cannot spell.
    const auto removeRaw = qScopeGuard([&] {
        ::unlink(QByteArray(folder + "/caf\xE9.ics").constData());
        ::unlink(QByteArray(latin1Folder + "/good.ics").constData());
        ::rmdir(latin1Folder.constData());
    });

    auto store = makeStore();
    const auto events = store->events(utc(2026, 2, 1), utc(2026, 4, 1));

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].calendarId, QStringLiteral("personal/home"));
    const auto malformed = store->malformedFiles();
    ASSERT_EQ(malformed.size(), 2u);
    // The byte that cannot be decoded shows as U+FFFD in the reported path, while the line break
    // is reported as it is.
    EXPECT_EQ(malformed[0].path, QStringLiteral("personal/home/caf\uFFFD.ics"));
    EXPECT_EQ(malformed[1].path, QStringLiteral("personal/home/two\nlines.ics"));
    for (const MalformedFile& file : malformed)
        EXPECT_FALSE(file.reason.isEmpty()) << file.path.toStdString();
    for (const StoreCalendar& calendar : store->calendars(EntityType::event))
        EXPECT_FALSE(calendar.id.startsWith(QLatin1String("personal/f"))) << calendar.id.toStdString();
}

TEST_F(CalendarStoreRead, IdsThatDoNotNameAPlaceInTheStoreAreRefused) {
    writeFile(home + QLatin1String("/good.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:g\r\nDTSTART:20260301T100000Z\r\nSUMMARY:Good\r\nEND:VEVENT\r\n"));
    // A real event outside the root, so that an id which climbed out would find something and fail
    // the test.
    QDir().mkpath(root() + QLatin1String("/../outside/cal"));
    writeFile(root() + QLatin1String("/../outside/cal/x.ics"), calendarText(
        "BEGIN:VEVENT\r\nUID:o\r\nDTSTART:20260301T100000Z\r\nEND:VEVENT\r\n"));
    auto store = makeStore();
    ASSERT_TRUE(store->event(QStringLiteral("personal/home/good.ics")));
    // Among these are paths that climb out, encoded separators and dots, a hidden file and a wrong
    // suffix. %67 is the letter g: the escape would spell an id that exists in a second way, and
    // an item must have one id only.
    const char* refused[] = {
        "../outside/cal/x.ics", "..%2Foutside/cal/x.ics", "%2E%2E/outside/x.ics", "/etc/passwd/x.ics",
        "personal/home/../home/good.ics", "personal/home/%67ood.ics", "personal//home/good.ics",
        "personal/home/good.ics/", "personal/home", "personal/home/.hidden.ics", "personal/home/good.txt",
        "personal/home/good%00.ics", "ms:personal/home/good.ics", "",
    };
    for (const char* id : refused) {
        EXPECT_FALSE(store->event(QString::fromLatin1(id))) << id;
        Event event;
        event.id = QString::fromLatin1(id);
        // The calendar is a valid one, so the refusal can only come from the item's id.
        event.calendarId = QStringLiteral("personal/home");
        // An empty id marks a new event, which saveEvent() would store under a name of its own.
        if (event.id.isEmpty())
            continue;
        try {
            store->saveEvent(event);
            ADD_FAILURE() << id << " was saved";
        } catch (const CalendarStoreError& error) {
            EXPECT_TRUE(error.kind() == CalendarStoreError::Kind::invalidId ||
                        error.kind() == CalendarStoreError::Kind::notFound) << id;
        }
    }
    Event stray;
    // A new event has no id to refuse, so here the calendar id itself must be turned down.
    stray.calendarId = QStringLiteral("..");
    stray.start = stray.end = utc(2026, 3, 1);
    EXPECT_THROW(store->saveEvent(stray), CalendarStoreError);
}

} // namespace
