/*
 * Runs the alarm service end to end over a private D-Bus: to-do files with alarms go into a store
 * folder, the service plans them, a fake clock is moved, and what reaches a fake notification
 * server is read back. SetUp builds the server, the center and the store, but the service comes to
 * life in start(), so a test can write files or set the clock first. Planning runs on a worker
 * thread, so checks follow settle() or a runUntil() wait. Button presses travel the other way,
 * from the server through the service into the opened, done and later lists. The state file
 * outlives the service object, which is how tests imitate a restart.
 */
#include "platform/storealarms/StoreAlarmService.h"

#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/storealarms/StoreAlarmPlanner.h"
#include "tests/fakes/FakeNotificationServer.h"
#include "tests/fakes/FakeWallClock.h"
#include "tests/fakes/PrivateBus.h"
#include "tests/platform/calendarstore/StoreFixture.h"

#include <QDir>

using namespace orvo::platform;
using namespace orvo::platform::storealarms;
using orvo::test::FakeNotificationServer;
using orvo::test::FakeWallClock;
using orvo::test::PrivateBus;
using orvo::test::utc;
using orvo::test::zone;

namespace {

// The fake clock starts here, and the triggers in the tests are written in UTC and lie after it,
// so an alarm is still ahead when the service starts unless the test moves the clock.
const Date noon = utc(2026, 3, 28, 12);

// Texts that carry the value under test: the body is the calendar's title, so "Tasks" in a
// notification shows that the display name came through, and the collapsed title holds the count,
// so "5 alarms" tells how many were folded together.
struct PlainTexts final : StoreAlarmTexts {
    QString body(const StoreAlarm& alarm, Date) const override { return alarm.calendarTitle; }
    QString collapsedTitle(int count) const override {
        return QStringLiteral("%1 alarms").arg(count);
    }
    QString openAction() const override { return QStringLiteral("Open"); }
    QString markAsDoneAction() const override { return QStringLiteral("Mark as done"); }
    QString remindLaterAction() const override { return QStringLiteral("Remind in 15 minutes"); }
};

// Builds one to-do with one display alarm. The uid doubles as the summary, so a notification's
// summary tells which item it came from, and it has to differ between the to-dos of a calendar.
// Both times take the UTC form 20260328T121000Z. The trigger is absolute, so changing the due time
// does not move the alarm. Lines end in CRLF, as iCalendar demands.
QByteArray reminder(const char* uid, const char* due, const char* trigger) {
    return QByteArray("BEGIN:VTODO\r\nUID:") + uid + "\r\nSUMMARY:" + uid + "\r\nDUE:" + due +
           "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER;VALUE=DATE-TIME:" +
           trigger + "\r\nEND:VALARM\r\nEND:VTODO\r\n";
}

class StoreAlarmServiceOnPrivateBus : public orvo::test::StoreFixture {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so on a machine without a bus daemon the pointers
        // below stay null and the test body is not run.
        if (!bus.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        grantAccess();
        makeAccount(QStringLiteral("me"));
        tasks = makeCalendar(
            QStringLiteral("me"), QStringLiteral("tasks"),
            {{QStringLiteral("displayname"), "Tasks"}, {QStringLiteral("components"), "VTODO"}});
        server = std::make_unique<FakeNotificationServer>(bus.connect(QStringLiteral("server")));
        ASSERT_TRUE(server->isRegistered());
        center = std::make_unique<DesktopNotificationCenter>(
            bus.connect(QStringLiteral("application")), clock,
            DesktopNotificationIdentity{QStringLiteral("Orvo Calendar"),
                                        QStringLiteral("com.mavelin.orvo.agenda"),
                                        QStringLiteral("com.mavelin.orvo.agenda")});
        store = makeAlarmStore();
        // Lies beside the store's root, not in it, so the state file is not among the calendar
        // files.
        statePath = root() + QLatin1String("/../delivered-alarms.json");
    }

    // Runs after a skipped SetUp too, when service is still null. The service must go before the
    // other members: its callbacks fill lists that are declared after it and would otherwise be
    // destroyed first, and it was given plain pointers to the center and the clock.
    void TearDown() override { service.reset(); }

    // The plan is checked as soon as it is made: its read waits for every file, where the
    // store's window reads answer a busy machine with the files parsed within a second.
    std::shared_ptr<calendarstore::CalendarStore> makeAlarmStore() {
        auto waitingOptions = options();
        waitingOptions.slowFileWait = std::chrono::minutes(1);
        return makeStore(std::move(waitingOptions));
    }

    // Makes a new service over the current store, center and clock, and returns when its first
    // plan has settled. DeliveredAlarms is opened on the same statePath each time, so a second
    // call acts as a restart with the memory of the first run. Reset the old service beforehand:
    // the new one is fully constructed before the assignment would destroy the old, and two would
    // run side by side.
    void start(bool enabled = true) {
        StoreAlarmService::Collaborators collaborators;
        collaborators.store = store;
        collaborators.center = center.get();
        collaborators.clock = &clock;
        collaborators.delivered = std::make_unique<DeliveredAlarms>(statePath);
        collaborators.texts = std::make_shared<PlainTexts>();
        // The alarm can be absent; "(today)" then stands in for the item id, so the list still
        // records the call.
        collaborators.actions.open = [this](const std::optional<StoreAlarm>& alarm) {
            opened.push_back(alarm ? alarm->itemId : QStringLiteral("(today)"));
        };
        collaborators.actions.markAsDone = [this](const QString& id) { done.push_back(id); };
        collaborators.actions.remindAt = [this](const QString& id, Date at) {
            later.emplace_back(id, at);
        };
        collaborators.userZone = [] { return zone("Europe/Prague"); };
        service = std::make_unique<StoreAlarmService>(std::move(collaborators), enabled);
        settle();
    }

    // Lets the plan under way (on the worker thread) end, then the notifications reach the
    // server.
    void settle() {
        // On a timeout ASSERT_TRUE leaves this helper and not the calling test, which goes on with
        // the failure recorded. The fixed wait after it serves tests that expect nothing to be
        // shown, since a notification that does not come gives no event to wait for.
        ASSERT_TRUE(runUntil([&] { return !service->isPlanning(); }));
        runFor(std::chrono::milliseconds(100));
    }

    // Jumps straight to the date without passing the times between, so alarms on the way are met
    // together, as on waking from suspend.
    void sleepUntil(Date date) {
        clock.set(date);
        settle();
    }

    QStringList summaries() const {
        QStringList shown;
        for (const auto& notification : server->shown())
            shown << notification.summary;
        return shown;
    }

    // Declared first and so destroyed last: the server and the center work on connections taken
    // from it.
    PrivateBus bus;
    FakeWallClock clock{noon};
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<DesktopNotificationCenter> center;
    std::shared_ptr<calendarstore::CalendarStore> store;
    std::unique_ptr<StoreAlarmService> service;
    QString tasks;
    QString statePath;
    QStringList opened;
    QStringList done;
    // Item id and the moment to remind again, in the order the button was pressed.
    std::vector<std::pair<QString, Date>> later;
};

// The trigger is 12:10 and the due time 12:15. The wake-up has to follow the trigger, and nothing
// may be shown before it.
TEST_F(StoreAlarmServiceOnPrivateBus, ShowsAnAlarmOnceAtItsTimeWithTheReminderButtons) {
    writeFile(tasks + QLatin1String("/call.ics"),
              calendarText(reminder("Call the bank", "20260328T121500Z", "20260328T121000Z")));
    start();
    EXPECT_EQ(service->nextWakeUp(), utc(2026, 3, 28, 12, 10));
    EXPECT_TRUE(server->shown().empty());

    sleepUntil(utc(2026, 3, 28, 12, 10));
    ASSERT_EQ(summaries(), QStringList{QStringLiteral("Call the bank")});
    const auto& shown = server->shown().front();
    EXPECT_EQ(shown.body, QStringLiteral("Tasks"));
    EXPECT_TRUE(shown.actions.contains(StoreAlarmService::markAsDoneAction));
    EXPECT_TRUE(shown.actions.contains(StoreAlarmService::remindLaterAction));

    // A change of the store, a wake and a restart each plan again; none shows it again.
    service->replan();
    settle();
    sleepUntil(utc(2026, 3, 28, 12, 11));
    // The old service and its DeliveredAlarms are gone after this, so what start() knows of the
    // alarm shown at 12:10 has to come from the state file.
    service.reset();
    start();
    EXPECT_EQ(server->shown().size(), 1u);
    EXPECT_EQ(modeOf(statePath), 0600u);
}

TEST_F(StoreAlarmServiceOnPrivateBus, AServerWithoutButtonsStillShowsTheText) {
    // The replacement server announces the "body" capability and no "actions". The old pair is
    // taken down first because a bus name has one owner at a time, and the new server must be able
    // to register.
    center.reset();
    server.reset();
    server = std::make_unique<FakeNotificationServer>(bus.connect(QStringLiteral("plain")),
                                                      QStringList{QStringLiteral("body")});
    ASSERT_TRUE(server->isRegistered());
    center = std::make_unique<DesktopNotificationCenter>(
        bus.connect(QStringLiteral("plain application")), clock,
        DesktopNotificationIdentity{QStringLiteral("Orvo Calendar"),
                                    QStringLiteral("com.mavelin.orvo.agenda"),
                                    QStringLiteral("com.mavelin.orvo.agenda")});
    writeFile(tasks + QLatin1String("/call.ics"),
              calendarText(reminder("Call", "20260328T121500Z", "20260328T121000Z")));
    start();
    sleepUntil(utc(2026, 3, 28, 12, 10));
    ASSERT_EQ(summaries(), QStringList{QStringLiteral("Call")});
    EXPECT_EQ(server->shown().front().body, QStringLiteral("Tasks"));
}

TEST_F(StoreAlarmServiceOnPrivateBus, TheButtonsReachTheReminderActions) {
    writeFile(tasks + QLatin1String("/call.ics"),
              calendarText(reminder("Call", "20260328T121500Z", "20260328T121000Z")));
    start();
    sleepUntil(utc(2026, 3, 28, 12, 10));
    ASSERT_EQ(server->shown().size(), 1u);
    const uint id = server->shown().front().id;

    server->invokeAction(id, StoreAlarmService::remindLaterAction);
    ASSERT_TRUE(runUntil([&] { return !later.empty(); }));
    // The button is pressed at 12:10, and 15 minutes more make 12:25. Counting from the due time
    // of 12:15 would give 12:30.
    EXPECT_EQ(later.front().second, utc(2026, 3, 28, 12, 25));
    server->invokeAction(id, StoreAlarmService::markAsDoneAction);
    ASSERT_TRUE(runUntil([&] { return !done.empty(); }));
    // The form of an item id is the store's affair, so the test compares the ids from the three
    // callbacks with one another instead of spelling one out.
    EXPECT_EQ(done.front(), later.front().first);
    // "default" is the key that the desktop notification protocol gives to a click on the
    // notification itself.
    server->invokeAction(id, QStringLiteral("default"));
    ASSERT_TRUE(runUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened.front(), done.front());
}

// Five triggers at 12:10 are all past when the clock reads 18:00. Replanning must stay silent, so
// each of the five has to count as delivered although one notification stood for them.
TEST_F(StoreAlarmServiceOnPrivateBus, ManyAlarmsMissedInSleepComeAsOneNotification) {
    for (const char* name : {"a", "b", "c", "d", "e"})
        writeFile(tasks + u'/' + QLatin1String(name) + QLatin1String(".ics"),
                  calendarText(reminder(name, "20260328T130000Z", "20260328T121000Z")));
    start();
    sleepUntil(utc(2026, 3, 28, 18));
    EXPECT_EQ(summaries(), QStringList{QStringLiteral("5 alarms")});
    service->replan();
    settle();
    EXPECT_EQ(server->shown().size(), 1u);
}

TEST_F(StoreAlarmServiceOnPrivateBus, AnAlarmMissedWhileNotRunningIsShownAtTheNextStart) {
    // This run ends at noon with nothing to show. The next begins at 14:00 and finds the 12:10
    // trigger in the gap between the two. The store is made anew as well, as it would be in a new
    // process.
    start();
    service.reset();
    writeFile(tasks + QLatin1String("/call.ics"),
              calendarText(reminder("Call", "20260328T121500Z", "20260328T121000Z")));
    clock.set(utc(2026, 3, 28, 14));
    store = makeAlarmStore();
    start();
    EXPECT_EQ(summaries(), QStringList{QStringLiteral("Call")});
}

// Unlike time in which the service was not running, time spent switched off is not caught up on:
// at 12:30 the 12:10 alarm is passed over.
TEST_F(StoreAlarmServiceOnPrivateBus, AlarmsThatGoOffWhileSwitchedOffAreNeverShown) {
    writeFile(tasks + QLatin1String("/call.ics"),
              calendarText(reminder("Call", "20260328T121500Z", "20260328T121000Z")));
    start(false);
    EXPECT_FALSE(service->nextWakeUp());
    clock.set(utc(2026, 3, 28, 12, 30));
    service->setEnabled(true);
    settle();
    EXPECT_TRUE(server->shown().empty());
}

// The clock stands still and replan() is not called here, so the wake-up at 13:00 has to come from
// the store noticing the new file.
TEST_F(StoreAlarmServiceOnPrivateBus, AStoreChangePlansTheNewAlarm) {
    start();
    writeFile(tasks + QLatin1String("/call.ics"),
              calendarText(reminder("Call", "20260328T131500Z", "20260328T130000Z")));
    ASSERT_TRUE(runUntil([&] { return service->nextWakeUp() == utc(2026, 3, 28, 13); }));
}

TEST_F(StoreAlarmServiceOnPrivateBus, AfterTheClockIsSetBackTheAlarmsAheadAreRung) {
    // The first plan is made at 13:00, then the clock returns to 12:00. The 12:20 trigger lies
    // before the time already reached but ahead of the clock, and it must still be planned.
    clock.set(utc(2026, 3, 28, 13));
    start();
    clock.set(noon);
    writeFile(tasks + QLatin1String("/call.ics"),
              calendarText(reminder("Call", "20260328T123000Z", "20260328T122000Z")));
    ASSERT_TRUE(runUntil([&] { return service->nextWakeUp() == utc(2026, 3, 28, 12, 20); }));
}

TEST_F(StoreAlarmServiceOnPrivateBus, EveryAlarmMissedInSleepIsCountedOrRungLater) {
    // A plan holds 500 alarms. In the first case 600 share one instant, and the count must say 600
    // rather than stop at the limit. In the second, 500 at 12:10 fill the plan, so the alarm at
    // 12:20 has to come from the plan after it, as a notification of its own.
    const struct {
        const char* what;
        int together;
        bool oneLater;
        QStringList shown;
    } cases[] = {
        {"more than a plan holds at one instant", 600, false, {QStringLiteral("600 alarms")}},
        {"a full plan's next instant",
         StoreAlarmPlanner::maximumAlarms,
         true,
         {QStringLiteral("500 alarms"), QStringLiteral("late")}},
    };
    for (const auto& c : cases) {
        const QString folder = makeCalendar(
            QStringLiteral("me"), QStringLiteral("many"),
            {{QStringLiteral("displayname"), "Many"}, {QStringLiteral("components"), "VTODO"}});
        for (int index = 0; index < c.together; ++index) {
            // Gives r0, r1 and so on, used as file name, UID and summary alike.
            const QByteArray name = "r" + QByteArray::number(index);
            writeFile(folder + u'/' + QString::fromLatin1(name) + QLatin1String(".ics"),
                      calendarText(reminder(name.constData(), "20260328T130000Z", "20260328T121000Z")));
        }
        if (c.oneLater)
            writeFile(folder + QLatin1String("/late.ics"),
                      calendarText(reminder("late", "20260328T130000Z", "20260328T122000Z")));
        clock.set(noon);
        // The names r0, r1 and so on return in the second case, and with the old state file they
        // would pass for alarms already delivered.
        QFile::remove(statePath);
        store = makeAlarmStore();
        // The server lives through both cases, so the earlier notifications are counted here and
        // skipped in the comparison.
        const qsizetype before = summaries().size();
        start();
        sleepUntil(utc(2026, 3, 28, 18));
        // The plan that follows a full one is due at once.
        sleepUntil(utc(2026, 3, 28, 18));
        EXPECT_EQ(summaries().mid(before), c.shown) << c.what;
        service.reset();
        // The next case makes its calendar under the same name. Without this, r500 to r599 would
        // stay behind and join its 500.
        QDir(folder).removeRecursively();
    }
}

} // namespace
