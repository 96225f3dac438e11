/*
 * Checks which alarms the planner finds in a store of iCalendar files, in what order, and where it
 * stops when there are too many. The text helpers build events, to-dos and alarms. A test writes
 * them into a calendar folder, makes store_ from the folders and asks for a plan over a fixed
 * 48-hour span. The files must be written before the store is made, and store_ must be set before
 * a plan is requested, because the id of the switched-off calendar is looked up through it.
 */
#include "platform/storealarms/StoreAlarmPlanner.h"

#include "tests/platform/calendarstore/StoreFixture.h"

#include <QDir>
#include <QElapsedTimer>

#include <optional>
#include <string>

using namespace orvo::platform;
using namespace orvo::platform::storealarms;
using orvo::test::utc;
using orvo::test::zone;

namespace {

// The day before the clocks in Prague go forward (29 March 2026, 02:00 → 03:00).
const Date now = utc(2026, 3, 28, 12);

// trigger is a whole property line without its line end, so a case can add parameters such as
// RELATED=END. extra must bring its own line ends, as it is put straight before END:VALARM.
QByteArray alarm(const char* trigger, const char* extra = "") {
    return QByteArray("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n") + trigger + "\r\n" +
           extra + "END:VALARM\r\n";
}

// times and extra are complete lines with their own line ends. extra comes before the alarms
// because properties such as RRULE belong to the event and must not follow its nested parts. The
// uid doubles as the summary, which gives the item its title.
QByteArray event(const char* uid, const char* times, const QByteArray& alarms,
                 const char* extra = "") {
    return QByteArray("BEGIN:VEVENT\r\nUID:") + uid + "\r\nSUMMARY:" + uid + "\r\n" + times +
           extra + alarms + "END:VEVENT\r\n";
}

// fields holds the due date and, where needed, the status, again with line ends included.
QByteArray todo(const char* uid, const char* fields, const QByteArray& alarms) {
    return QByteArray("BEGIN:VTODO\r\nUID:") + uid + "\r\nSUMMARY:" + uid + "\r\n" + fields +
           alarms + "END:VTODO\r\n";
}

class StoreAlarmPlannerTest : public orvo::test::StoreFixture {
protected:
    void SetUp() override {
        grantAccess();
        makeAccount(QStringLiteral("me"));
        // makeCalendar gives back the folder that files are written to, not the calendar's id;
        // hiddenId exists to find the latter.
        home = makeCalendar(
            QStringLiteral("me"), QStringLiteral("home"),
            {{QStringLiteral("displayname"), "Home"}, {QStringLiteral("components"), "VEVENT"}});
        tasks = makeCalendar(
            QStringLiteral("me"), QStringLiteral("tasks"),
            {{QStringLiteral("displayname"), "Tasks"}, {QStringLiteral("components"), "VTODO"}});
        hidden = makeCalendar(
            QStringLiteral("me"), QStringLiteral("hidden"),
            {{QStringLiteral("displayname"), "Hidden"}, {QStringLiteral("components"), "VEVENT"}});
    }

    std::vector<StoreAlarm> plan(calendarstore::CalendarStore& store) {
        return fullPlan(store).alarms;
    }

    StoreAlarmPlanner::Plan fullPlan(calendarstore::CalendarStore& store) {
        StoreAlarmPlanner::Request request;
        request.from = now;
        // The span runs from 12:00 UTC on 28 March to 12:00 UTC on 30 March. It is counted in
        // seconds, so the clock change in Prague does not shorten it.
        request.to = now.addingSeconds(48 * 3600.0);
        request.now = now;
        // hiddenId reads store_, not the store passed in, so store_ must already be set when a
        // plan is made.
        request.disabledCalendars = {hiddenId()};
        // Decides what all-day and floating times mean. Midnight on 29 March in Prague is 23:00
        // UTC on the 28th, so an alarm three hours before rings at 20:00 UTC. A due time of 15:00
        // without a zone is 14:00 UTC, and an hour before is 13:00.
        request.userZone = zone("Europe/Prague");
        return StoreAlarmPlanner(store).plan(request);
    }

    // `count` events that start at `hour` and ring a quarter of an hour before.
    static void writeEventsRingingTogether(const QString& folder, const char* name, int count, int hour) {
        for (int index = 0; index < count; ++index) {
            // The name and index make both the UID and the file name, so events do not replace one
            // another as long as each group has its own name.
            const QByteArray uid = QByteArray(name) + QByteArray::number(index);
            // Hour 15 gives an event from 15:00 to 15:30 UTC that rings at 14:45, the same instant
            // for the whole group.
            const QByteArray times =
                QString::asprintf("DTSTART:20260328T%02d0000Z\r\nDTEND:20260328T%02d3000Z\r\n", hour, hour)
                    .toLatin1();
            writeFile(folder + u'/' + QString::fromLatin1(uid) + QLatin1String(".ics"),
                      calendarText(event(uid.constData(), times.constData(), alarm("TRIGGER:-PT15M")).constData()));
        }
    }

    // Finds the id by the title set in SetUp. Without a match it returns an empty string, and no
    // calendar would then be switched off by a real id.
    QString hiddenId() const {
        for (const auto& calendar : store_->calendars(calendarstore::EntityType::event))
            if (calendar.title == QLatin1String("Hidden"))
                return calendar.id;
        return {};
    }

    QString home;
    QString tasks;
    QString hidden;
    std::unique_ptr<calendarstore::CalendarStore> store_;
};

struct Case {
    const char* what;
    // "home", "tasks" or "hidden".
    const char* folder;
    QByteArray components;
    // The exact instants in the order planned; an empty list means nothing may ring.
    std::vector<Date> rings;
};

TEST_F(StoreAlarmPlannerTest, FindsTheAlarmsThatGoOffInTheSpan) {
    // The span's end matters to the series: the third occurrence, on 30 March at 14:00, would ring
    // at 13:50, after the span closes at 12:00. The moved one rings at 15:50, from its new start.
    // On the day of the clock change 09:00 in Prague is 07:00 UTC, so half an hour before is
    // 06:30. The alarm already past would have rung at 11:50, ten minutes before now.
    const Case cases[] = {
        {"relative to the start",
         "home",
         event("start", "DTSTART:20260328T150000Z\r\nDTEND:20260328T160000Z\r\n",
               alarm("TRIGGER:-PT15M")),
         {utc(2026, 3, 28, 14, 45)}},
        {"relative to the end",
         "home",
         event("end", "DTSTART:20260328T150000Z\r\nDTEND:20260328T160000Z\r\n",
               alarm("TRIGGER;RELATED=END:PT5M")),
         {utc(2026, 3, 28, 16, 5)}},
        {"at a fixed instant",
         "home",
         event("fixed", "DTSTART:20260329T150000Z\r\nDTEND:20260329T160000Z\r\n",
               alarm("TRIGGER;VALUE=DATE-TIME:20260328T180000Z")),
         {utc(2026, 3, 28, 18)}},
        {"all-day, counted from the user's midnight",
         "home",
         event("allday", "DTSTART;VALUE=DATE:20260329\r\nDTEND;VALUE=DATE:20260330\r\n",
               alarm("TRIGGER:-PT3H")),
         {utc(2026, 3, 28, 20)}},
        {"on the day the clocks go forward",
         "home",
         event("dst",
               "DTSTART;TZID=Europe/Prague:20260329T090000\r\n"
               "DTEND;TZID=Europe/Prague:20260329T100000\r\n",
               alarm("TRIGGER:-PT30M")),
         {utc(2026, 3, 29, 6, 30)}},
        {"a series with a moved occurrence",
         "home",
         event("series", "DTSTART:20260328T140000Z\r\nDTEND:20260328T150000Z\r\n",
               alarm("TRIGGER:-PT10M"), "RRULE:FREQ=DAILY;COUNT=3\r\n") +
             event("series",
                   "RECURRENCE-ID:20260329T140000Z\r\nDTSTART:20260329T160000Z\r\n"
                   "DTEND:20260329T170000Z\r\n",
                   alarm("TRIGGER:-PT10M")),
         {utc(2026, 3, 28, 13, 50), utc(2026, 3, 29, 15, 50)}},
        {"a series with a removed occurrence",
         "home",
         event("removed", "DTSTART:20260328T140000Z\r\nDTEND:20260328T150000Z\r\n",
               alarm("TRIGGER:-PT10M"), "RRULE:FREQ=DAILY;COUNT=3\r\nEXDATE:20260329T140000Z\r\n"),
         {utc(2026, 3, 28, 13, 50)}},
        {"a reminder not yet done",
         "tasks",
         todo("open", "DUE:20260328T150000Z\r\n",
              alarm("TRIGGER;VALUE=DATE-TIME:20260328T143000Z")),
         {utc(2026, 3, 28, 14, 30)}},
        {"a reminder, relative to its floating due time",
         "tasks",
         todo("floating", "DUE:20260328T150000\r\n", alarm("TRIGGER:-PT1H")),
         {utc(2026, 3, 28, 13)}},
        {"a completed reminder rings no more",
         "tasks",
         todo("done", "DUE:20260328T150000Z\r\nSTATUS:COMPLETED\r\n", alarm("TRIGGER:-PT15M")),
         {}},
        {"a calendar switched off rings no more",
         "hidden",
         event("hidden", "DTSTART:20260328T150000Z\r\nDTEND:20260328T160000Z\r\n",
               alarm("TRIGGER:-PT15M")),
         {}},
        {"an alarm on arriving somewhere is not the clock's",
         "home",
         event("place", "DTSTART:20260328T150000Z\r\nDTEND:20260328T160000Z\r\n",
               alarm("TRIGGER:-PT15M", "X-APPLE-PROXIMITY:ARRIVE\r\n")),
         {}},
        {"a sound rings as a display does",
         "home",
         event("sound", "DTSTART:20260328T150000Z\r\nDTEND:20260328T160000Z\r\n",
               "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"),
         {utc(2026, 3, 28, 14, 45)}},
        {"a mail the alarm names is not ours to send",
         "home",
         event("mail", "DTSTART:20260328T150000Z\r\nDTEND:20260328T160000Z\r\n",
               "BEGIN:VALARM\r\nACTION:EMAIL\r\nDESCRIPTION:x\r\nSUMMARY:x\r\n"
               "ATTENDEE:mailto:ana@example.com\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"),
         {}},
        {"an alarm already past",
         "home",
         event("past", "DTSTART:20260328T120500Z\r\nDTEND:20260328T130000Z\r\n",
               alarm("TRIGGER:-PT15M")),
         {}},
        {"an alarm beyond the span",
         "home",
         event("later", "DTSTART:20260331T150000Z\r\nDTEND:20260331T160000Z\r\n",
               alarm("TRIGGER:-PT15M")),
         {}},
        {"a fixed instant on an item long over",
         "home",
         event("stale", "DTSTART:20260301T150000Z\r\nDTEND:20260301T160000Z\r\n",
               alarm("TRIGGER;VALUE=DATE-TIME:20260328T180000Z")),
         {}},
        {"a fixed instant far in the future",
         "home",
         event("far", "DTSTART:20260328T150000Z\r\nDTEND:20260328T160000Z\r\n",
               alarm("TRIGGER;VALUE=DATE-TIME:29991231T235959Z")),
         {}},
        {"a repeating alarm rings once",
         "home",
         event("repeat", "DTSTART:20260328T150000Z\r\nDTEND:20260328T160000Z\r\n",
               alarm("TRIGGER:-PT15M", "REPEAT:2000000000\r\nDURATION:PT1S\r\n")),
         {utc(2026, 3, 28, 14, 45)}},
        {"a fixed instant on a series rings once",
         "home",
         event("fixedseries", "DTSTART:20260328T140000Z\r\nDTEND:20260328T150000Z\r\n",
               alarm("TRIGGER;VALUE=DATE-TIME:20260328T130000Z"), "RRULE:FREQ=HOURLY\r\n"),
         {utc(2026, 3, 28, 13)}},
    };
    for (const Case& c : cases) {
        const QString folder = QLatin1String(c.folder) == QLatin1String("home")    ? home
                               : QLatin1String(c.folder) == QLatin1String("tasks") ? tasks
                                                                                   : hidden;
        // The cases share one file name, in whichever folder they choose.
        const QString file = folder + QLatin1String("/item.ics");
        writeFile(file, calendarText(c.components.constData()));
        // Made anew for every case, after its file is in place, so nothing read for the previous
        // case can carry over.
        store_ = makeStore();
        std::vector<Date> rings;
        for (const StoreAlarm& planned : plan(*store_))
            rings.push_back(planned.fireDate);
        EXPECT_EQ(rings, c.rings) << c.what;
        store_.reset();
        // The next case may write to another folder, where this file would not be overwritten and
        // its alarms would turn up in that case's plan.
        QFile::remove(file);
    }
}

TEST_F(StoreAlarmPlannerTest, NamesTheItemTheOccurrenceAndTheCalendar) {
    writeFile(tasks + QLatin1String("/call.ics"),
              calendarText(todo("call", "DUE:20260328T150000Z\r\n", alarm("TRIGGER:-PT15M"))));
    store_ = makeStore();
    const std::vector<StoreAlarm> planned = plan(*store_);
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned[0].kind, StoreAlarm::ItemKind::reminder);
    EXPECT_EQ(planned[0].title, QStringLiteral("call"));
    EXPECT_EQ(planned[0].calendarTitle, QStringLiteral("Tasks"));
    // The item's date is the due time, 15:00, and not the 14:45 at which the alarm rings.
    EXPECT_EQ(planned[0].itemDate, utc(2026, 3, 28, 15));
    EXPECT_FALSE(planned[0].itemId.isEmpty());
}

// The series has no end: one occurrence a minute for 48 hours, with two alarms on each, offers
// 5760 alarms in the span.
TEST_F(StoreAlarmPlannerTest, AHostileSeriesCostsABoundedPlan) {
    writeFile(home + QLatin1String("/flood.ics"),
              calendarText(event("flood", "DTSTART:20260328T120100Z\r\nDTEND:20260328T120200Z\r\n",
                                 alarm("TRIGGER:-PT1S") + alarm("TRIGGER:-PT2S"),
                                 "RRULE:FREQ=MINUTELY\r\n")));
    store_ = makeStore();
    QElapsedTimer elapsed;
    // Started after the store is made, so only the planning is timed. The limit is ten seconds, in
    // milliseconds.
    elapsed.start();
    const std::vector<StoreAlarm> planned = plan(*store_);
    // The two alarms are a second apart and the occurrences a minute, so no instant holds more
    // than one. The limit therefore applies exactly, without the overrun allowed for alarms that
    // ring together.
    EXPECT_LE(planned.size(), StoreAlarmPlanner::maximumAlarms);
    EXPECT_LT(elapsed.elapsed(), 10'000);
    for (std::size_t i = 1; i < planned.size(); ++i)
        EXPECT_LE(planned[i - 1].fireDate, planned[i].fireDate);
}

TEST_F(StoreAlarmPlannerTest, AFullPlanEndsBetweenInstantsAndSaysWhereItEnded) {
    struct Together {
        int count;
        int hour;
    };
    const struct {
        const char* what;
        std::vector<Together> groups;
        std::size_t planned;
        // The instant of the first alarm left out, or no value when the plan is complete. It is a
        // ring time, not a start: events at 16:00 give 15:45.
        std::optional<Date> leftOutFrom;
    } cases[] = {
        {"more than the most at one instant are all planned", {{600, 15}}, 600, std::nullopt},
        {"the instant that fills the plan is kept whole", {{499, 15}, {3, 16}}, 502, std::nullopt},
        {"a full plan leaves the next instant out, and says so",
         {{500, 15}, {2, 16}},
         500,
         utc(2026, 3, 28, 15, 45)},
    };
    for (const auto& c : cases) {
        const QString folder = makeCalendar(
            QStringLiteral("me"), QStringLiteral("many"),
            {{QStringLiteral("displayname"), "Many"}, {QStringLiteral("components"), "VEVENT"}});
        // Moves on by one letter per group, so the groups write a0, a1 and so on, then b0, b1, and
        // the second does not overwrite the first.
        char name = 'a';
        for (const Together& group : c.groups)
            writeEventsRingingTogether(folder, std::string(1, name++).c_str(), group.count, group.hour);
        store_ = makeStore();
        const StoreAlarmPlanner::Plan planned = fullPlan(*store_);
        EXPECT_EQ(planned.alarms.size(), c.planned) << c.what;
        EXPECT_EQ(planned.leftOutFrom, c.leftOutFrom) << c.what;
        store_.reset();
        // The calendar is made under the same name in every pass, so leftover events would be
        // counted in the next case. The store is let go first, before its files disappear.
        QDir(folder).removeRecursively();
    }
}

} // namespace
