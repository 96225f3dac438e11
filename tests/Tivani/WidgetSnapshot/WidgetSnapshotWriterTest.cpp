/*
 * Checks when the snapshot writer refreshes, what it puts in its two files and when it asks for a
 * reload. A change from the calendar service, the settings or the system starts a one-second wait;
 * then the events are loaded, the snapshot is built on the work scheduler, and the files and the
 * reload follow. The fixture supplies a fake service, a clock moved by hand and an immediate work
 * scheduler, which one test replaces. The last test puts the writer over a real calendar store in
 * a temporary folder, where the event loop must be turned as well.
 */
#include "Tivani/WidgetSnapshot/WidgetSnapshotWriter.h"

#include "Tivani/CalendarService/AgendaStoreCalendarService.h"
#include "Tivani/CalendarService/LocalSourceCalendarBackend.h"
#include "Tivani/CalendarService/UnexpectedError.h"
#include "tests/Tivani/CalendarService/CalendarServiceFixture.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include "RoridoDizi/EventKit/EventKitSource.h"
#include "RoridoDizi/EventKit/LocalStorePrivateExtras.h"
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "RoridoDizi/Store/AgendaStore.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/rx/ImmediateScheduler.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

#include <sys/stat.h>

using namespace std::chrono_literals;

using orvo::app::SystemChangeNotifying;
using orvo::app::WidgetSnapshotWriter;
using orvo::core::AgendaSnapshot;
using orvo::core::CalendarModel;
using orvo::core::EventModel;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::rx::Observable;
using orvo::platform::rx::PublishSubject;
using orvo::platform::rx::TestScheduler;
using orvo::platform::rx::Unit;
using orvo::test::FakeCalendarService;

namespace {

// Monday 10 June 2024, 09:00 UTC.
constexpr double mondayNine = 1718010000;
// Midnight UTC of that Monday. Event times are offsets from it, so mondayStart + 10 * 3600 is
// 10:00, or 1718013600.
constexpr double mondayStart = 1717977600;
constexpr double day = 86400;

Date at(double seconds) {
    return Date::fromSecondsSince1970(seconds);
}

struct FakeNotifications final : SystemChangeNotifying {
    PublishSubject<Unit> locale, timeZone, dayChange;
    Observable<Unit> currentLocaleDidChange() const override { return locale.asObservable(); }
    Observable<Unit> systemTimeZoneDidChange() const override { return timeZone.asObservable(); }
    Observable<Unit> calendarDayChanged() const override { return dayChange.asObservable(); }
};

struct CountingReloader final : orvo::app::WidgetTimelineReloading {
    // Counted on the thread that builds, read on the test's.
    std::atomic<int> reloads = 0;
    void reloadAllTimelines() override { ++reloads; }
};

CalendarModel calendar(QString id, QString title) {
    CalendarModel model;
    model.id = std::move(id);
    model.title = std::move(title);
    model.account.title = QStringLiteral("Local");
    return model;
}

EventModel event(QString id, QString calendarId, double start, double end,
                 QString title = QStringLiteral("Ev")) {
    EventModel model;
    model.id = std::move(id);
    model.title = std::move(title);
    model.start = at(start);
    model.end = at(end);
    model.calendar = calendar(std::move(calendarId), QStringLiteral("Casa"));
    return model;
}

// A reminder is an event whose start and end are both the due time. The calendar is set again
// because event gives it the title Casa.
EventModel reminder(QString id, double due) {
    EventModel model = event(std::move(id), QStringLiteral("L1"), due, due, QStringLiteral("R"));
    model.type = orvo::core::EventType::reminder(false);
    model.calendar = calendar(QStringLiteral("L1"), QStringLiteral("Tarefas"));
    return model;
}

// Gives the permission bits without the file type. When stat fails the result is 0, which no
// expectation here asks for, so a missing file fails the mode checks.
unsigned modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777u;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An absent snapshot gives an empty list, so a missing file and a snapshot without events look the
// same to the caller.
std::vector<QString> eventIds(const std::optional<AgendaSnapshot>& snapshot) {
    std::vector<QString> ids;
    if (snapshot) {
        for (const auto& item : snapshot->events)
            ids.push_back(item.id);
    }
    return ids;
}

class WidgetSnapshotWriterTest : public ::testing::Test {
protected:
    // The member initialisers have run by now, so service exists. L1 is listed both as a calendar
    // and as a reminder list, and R1 is three days overdue, inside the fourteen days back that the
    // writer asks for.
    WidgetSnapshotWriterTest() {
        service->calendarList = {calendar("C1", "Casa"), calendar("C2", "Trabalho"),
                                 calendar("L1", "Tarefas")};
        service->reminderLists = {calendar("L1", "Tarefas")};
        service->entries = {event("E1", "C1", mondayStart + 10 * 3600, mondayStart + 11 * 3600),
                            event("E2", "C2", mondayStart + 12 * 3600, mondayStart + 13 * 3600),
                            reminder("R1", mondayStart - 3 * day)};
    }

    // Takes work as it stands at the call, so a test that swaps the scheduler must do so first.
    // The calendar is fixed to UTC, which keeps the day boundaries at mondayStart wherever the
    // tests run.
    std::shared_ptr<WidgetSnapshotWriter> makeWriter(bool withFiles = true) {
        WidgetSnapshotWriter::Collaborators collaborators;
        collaborators.calendarService = service;
        collaborators.localStorage = &storage;
        if (withFiles) {
            collaborators.url = url;
            collaborators.sharedURL = sharedURL;
        }
        collaborators.reloadTimelines = reloader;
        collaborators.notifications = notifications;
        collaborators.workScheduler = work;
        collaborators.calendar = [] {
            return Calendar(Calendar::Identifier::gregorian, orvo::platform::Locale::current(),
                            orvo::platform::TimeZone::utc());
        };
        return WidgetSnapshotWriter::make(std::move(collaborators));
    }

    // The second covers the writer's wait before its first refresh. With the immediate work
    // scheduler the files are written on return, and the test's clock stands at 09:00:01.
    std::shared_ptr<WidgetSnapshotWriter> started(bool withFiles = true) {
        auto writer = makeWriter(withFiles);
        writer->start(scheduler);
        scheduler->advanceBy(1s);
        return writer;
    }

    // Counts loads, not writes: a refresh asks the service for events whether or not the result
    // reaches a file.
    std::size_t refreshes() const { return service->eventsRequests.size(); }

    QTemporaryDir root;
    QString url = root.filePath(QStringLiteral("group/agenda-snapshot.json"));
    QString sharedURL = root.filePath(QStringLiteral("data/Orvo/Rovore/agenda-snapshot.json"));
    std::shared_ptr<FakeCalendarService> service = std::make_shared<FakeCalendarService>();
    std::shared_ptr<CountingReloader> reloader = std::make_shared<CountingReloader>();
    std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
    // The writer is given a plain pointer to this, so it must outlive the writers. They are locals
    // of the tests and go before the fixture does.
    orvo::app::LocalStorageProvider storage{std::make_shared<orvo::platform::InMemoryUserDefaults>()};
    std::shared_ptr<TestScheduler> scheduler = std::make_shared<TestScheduler>(at(mondayNine));
    orvo::platform::rx::ImmediateSchedulerPtr work = orvo::platform::rx::ImmediateScheduler::instance();
};

// Holds the actions given to it until the test runs them, as a worker thread would later; an
// action whose handle was let go never runs.
class HeldScheduler final : public orvo::platform::rx::ImmediateScheduling {
public:
    // The queue and the returned handle share the entry, so disposing clears the action although
    // the entry itself stays queued until the next runAll.
    orvo::platform::rx::Disposable schedule(orvo::platform::rx::Action action) override {
        auto held = std::make_shared<Held>();
        held->action = std::move(action);
        actions_.push_back(held);
        return orvo::platform::rx::Disposables::create([held] { held->action = nullptr; });
    }

    // Runs what is held, the newest first when asked.
    void runAll(bool newestFirst = false) {
        // The queue is emptied first, so anything a running action schedules waits for the next
        // call. Each action is also moved out of its entry before it runs, so a disposal during
        // the run does not destroy the function being executed.
        auto actions = std::exchange(actions_, {});
        if (newestFirst)
            std::reverse(actions.begin(), actions.end());
        for (const auto& held : actions)
            if (auto action = std::exchange(held->action, nullptr))
                action();
    }
    std::size_t held() const { return actions_.size(); }

private:
    struct Held {
        orvo::platform::rx::Action action;
    };
    std::vector<std::shared_ptr<Held>> actions_;
};

TEST_F(WidgetSnapshotWriterTest, StartWritesBothFilesOnceASecondLater) {
    auto writer = makeWriter();
    writer->start(scheduler);
    scheduler->advanceBy(999ms);
    EXPECT_EQ(refreshes(), 0u);
    EXPECT_FALSE(QFile::exists(url));
    scheduler->advanceBy(1ms);
    EXPECT_EQ(refreshes(), 1u);
    EXPECT_EQ(reloader->reloads, 1);

    const auto written = AgendaSnapshot::read(url);
    ASSERT_TRUE(written);
    // Made at 09:00:01, when the wait ended, and covering today and tomorrow, up to Wednesday
    // 00:00.
    EXPECT_EQ(written->generatedAt, at(mondayNine + 1));
    EXPECT_EQ(written->coversUntil, at(mondayStart + 2 * day));
    EXPECT_EQ(eventIds(written), (std::vector<QString>{"E1|1718013600.0", "E2|1718020800.0"}));
    ASSERT_TRUE(written->reminders);
    // Reminders stand apart from the events: R1 is counted here and missing from the ids above.
    EXPECT_EQ(written->reminders->size(), 1u);
    // The load is wider than what the snapshot covers: from 14 days before Monday 00:00, which
    // takes in overdue reminders such as R1, to 8 days after it.
    EXPECT_EQ(service->eventsRequests[0].from, at(mondayStart - 14 * day));
    EXPECT_EQ(service->eventsRequests[0].to, at(mondayStart + 8 * day));

    const auto shared = AgendaSnapshot::read(sharedURL);
    ASSERT_TRUE(shared);
    // The second file holds what forOrvoVelkar makes of the same snapshot, not a plain copy. Files
    // and folders are open to their owner alone; the writer makes the folders itself, as the
    // temporary root starts out empty.
    EXPECT_EQ(*shared, written->forOrvoVelkar());
    EXPECT_EQ(modeOf(url), 0600u);
    EXPECT_EQ(modeOf(sharedURL), 0600u);
    EXPECT_EQ(modeOf(QFileInfo(sharedURL).absolutePath()), 0700u);
    EXPECT_EQ(modeOf(QFileInfo(url).absolutePath()), 0700u);
}

TEST_F(WidgetSnapshotWriterTest, ABurstOfChangesGivesOneRefreshASecondAfterTheLast) {
    auto writer = started();
    service->entries.push_back(event("E3", "C1", mondayStart + 15 * 3600, mondayStart + 16 * 3600));
    service->announceDataChange();
    scheduler->advanceBy(200ms);
    service->announceDataChange();
    scheduler->advanceBy(300ms);
    notifications->timeZone.onNext(Unit{});
    // The signals come at 0, 200 and 500 ms and each restarts the wait, so the refresh falls at
    // 1500 ms. The time zone change joins the same wait as the data changes.
    scheduler->advanceBy(999ms);
    EXPECT_EQ(refreshes(), 1u);
    scheduler->advanceBy(1ms);
    EXPECT_EQ(refreshes(), 2u);
    EXPECT_EQ(reloader->reloads, 2);
    EXPECT_EQ(eventIds(AgendaSnapshot::read(url)).size(), 3u);
    scheduler->advanceBy(10s);
    EXPECT_EQ(refreshes(), 2u);
}

TEST_F(WidgetSnapshotWriterTest, TheQuarterHourTickOfUnchangedDataNeitherWritesNorReloads) {
    auto writer = started();
    const QByteArray before = bytesOf(url);
    const QByteArray sharedBefore = bytesOf(sharedURL);
    // The clock stands at 900 seconds after this. The tick has a one-second wait of its own, hence
    // the further seconds before a second load is expected.
    scheduler->advanceBy(899s);
    EXPECT_EQ(refreshes(), 1u);
    scheduler->advanceBy(1s + 1s);
    EXPECT_EQ(refreshes(), 2u);
    // The new snapshot differs only in its time of making, which does not count as a change;
    // otherwise the widget would be reloaded every quarter of an hour for nothing.
    EXPECT_EQ(reloader->reloads, 1);
    EXPECT_EQ(bytesOf(url), before); // the older generatedAt stays
    EXPECT_EQ(bytesOf(sharedURL), sharedBefore);
}

TEST_F(WidgetSnapshotWriterTest, SwitchingACalendarOffDropsItAndItsEvents) {
    auto writer = started();
    storage.disabledCalendars.set({QStringLiteral("C2")});
    scheduler->advanceBy(1s);
    EXPECT_EQ(refreshes(), 2u);
    // The disabled calendar is already left out of the request, so its events are not even asked
    // for.
    EXPECT_EQ(service->eventsRequests[1].calendars, (QStringList{"C1", "L1"}));
    const auto written = AgendaSnapshot::read(url);
    EXPECT_EQ(eventIds(written), (std::vector<QString>{"E1|1718013600.0"}));
    ASSERT_TRUE(written->calendars);
    for (const auto& info : *written->calendars)
        EXPECT_NE(info.id, QStringLiteral("C2"));
}

TEST_F(WidgetSnapshotWriterTest, MidnightMovesTheWindowToTheNewDays) {
    // Wed starts at 01:00 on Wednesday, an hour past the end of what Monday's snapshot covers.
    service->entries = {event("Mon", "C1", mondayStart + 10 * 3600, mondayStart + 11 * 3600),
                        event("Wed", "C1", mondayStart + 2 * day + 3600,
                              mondayStart + 2 * day + 7200)};
    auto writer = started();
    EXPECT_EQ(eventIds(AgendaSnapshot::read(url)), (std::vector<QString>{"Mon|1718013600.0"}));
    // The target is 86400 - 32400 = 54000 seconds, the 15 hours from nine to midnight. The
    // quarter-hour ticks on the way find the same contents, so the reload count ends at 2: one for
    // Monday's snapshot and one for Tuesday's.
    scheduler->advanceTo(std::chrono::seconds(static_cast<long>(mondayStart + day - mondayNine)));
    notifications->dayChange.onNext(Unit{});
    scheduler->advanceBy(1s);
    EXPECT_EQ(eventIds(AgendaSnapshot::read(url)), (std::vector<QString>{"Wed|1718154000.0"}));
    EXPECT_EQ(reloader->reloads, 2);
}

TEST_F(WidgetSnapshotWriterTest, ASupersededLoadNeverWrites) {
    // The service keeps each events answer until the test releases it, so two loads can be open at
    // once.
    service->holdEvents = true;
    auto writer = makeWriter();
    writer->start(scheduler);
    scheduler->advanceBy(1s);
    ASSERT_EQ(service->heldEvents.size(), 1u);
    service->entries = {event("Newer", "C1", mondayStart + 10 * 3600, mondayStart + 11 * 3600)};
    service->announceDataChange();
    scheduler->advanceBy(1s);
    ASSERT_EQ(service->heldEvents.size(), 2u);

    // The newer load answers first and is written. The older one answers afterwards and must
    // change neither the file nor the reload count.
    service->heldEvents[1]();
    EXPECT_EQ(eventIds(AgendaSnapshot::read(url)), (std::vector<QString>{"Newer|1718013600.0"}));
    service->heldEvents[0]();
    EXPECT_EQ(eventIds(AgendaSnapshot::read(url)), (std::vector<QString>{"Newer|1718013600.0"}));
    EXPECT_EQ(reloader->reloads, 1);
}

TEST_F(WidgetSnapshotWriterTest, FailuresOfTheLoad) {
    // A failure to fetch the reminder lists does not stop the snapshot: it is written with
    // reminders absent, and reminderLists falls back on what the reminders themselves show.
    service->reminderListsFailure =
        std::make_exception_ptr(orvo::app::UnexpectedError(QStringLiteral("no lists")));
    auto writer = started();
    auto written = AgendaSnapshot::read(url);
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->reminders);
    EXPECT_EQ(written->reminderLists().size(), 1u); // L1 holds an open reminder

    service->eventsFailure = std::make_exception_ptr(orvo::app::UnexpectedError(QStringLiteral("x")));
    // With the entries gone, a write after the failed load would show as a changed file. The
    // earlier snapshot has to stay as it was, without a reload.
    service->entries.clear();
    service->announceDataChange();
    scheduler->advanceBy(1s);
    EXPECT_EQ(AgendaSnapshot::read(url), written);
    EXPECT_EQ(reloader->reloads, 1);
}

TEST_F(WidgetSnapshotWriterTest, WithoutLocationsNothingIsWrittenOrReloaded) {
    auto writer = started(false);
    EXPECT_EQ(refreshes(), 1u);
    EXPECT_EQ(reloader->reloads, 0);
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(WidgetSnapshotWriterTest, AFailedGroupWriteDoesNotReloadButTheSharedCopyIsWritten) {
    // A plain file takes the place of the folder that url needs, so the folder cannot be made. The
    // reload depends on the group file alone, and the shared copy does not wait for that file to
    // succeed.
    QFile blocker(root.filePath(QStringLiteral("group")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto writer = started();
    EXPECT_EQ(reloader->reloads, 0);
    EXPECT_TRUE(AgendaSnapshot::read(sharedURL));
}

TEST_F(WidgetSnapshotWriterTest, OnlyMeetingLinksOfAllowedSchemesReachTheSnapshot) {
    // Both links are https. The first is a meeting link found in the notes and is kept; the second
    // is an ordinary page in the event's url field and gives no meeting link. The meeting service
    // is absent from both.
    EventModel teams = event("T", "C1", mondayStart + 10 * 3600, mondayStart + 11 * 3600);
    teams.notes = QStringLiteral("Join: https://teams.microsoft.com/l/meetup-join/19%3ameeting_x");
    EventModel page = event("P", "C1", mondayStart + 12 * 3600, mondayStart + 13 * 3600);
    page.url = QUrl(QStringLiteral("https://example.com/agenda"));
    service->entries = {teams, page};
    auto writer = started();
    const auto written = AgendaSnapshot::read(url);
    ASSERT_TRUE(written);
    ASSERT_EQ(written->events.size(), 2u);
    EXPECT_TRUE(written->events[0].meetingURL);
    EXPECT_FALSE(written->events[1].meetingURL);
    for (const auto& item : written->events)
        EXPECT_FALSE(item.meetingService);
}

TEST_F(WidgetSnapshotWriterTest, AGoneWriterStopsRefreshing) {
    auto writer = started();
    // The service and the scheduler live on in the fixture, so this shows that the writer's
    // subscriptions neither keep it alive nor go on working without it.
    writer.reset();
    service->announceDataChange();
    scheduler->advanceBy(2s);
    EXPECT_EQ(refreshes(), 1u);
}

// The live calendar service over the agenda store and the local source, on a calendar store
// in a temporary folder: one account "local" with one event calendar "home" ("Casa"). The
// store does not watch its folder and announces its own writes at once, from the event loop.
class LiveLocalStore {
public:
    // These files must be written before open, because the store is told not to watch its folder.
    LiveLocalStore() {
        writeFile(QStringLiteral("calendars/local/home/displayname"), "Casa");
        writeFile(QStringLiteral("calendars/local/home/components"), "VEVENT");
        writeFile(QStringLiteral("consent.json"), R"({"events": "granted", "reminders": "granted"})");
    }

    // An event in the home calendar, as another program would have written it.
    void writeEvent(const QString& fileName, const char* uid, const char* title, const char* start,
                    const char* end) {
        writeFile(QStringLiteral("calendars/local/home/") + fileName,
                  QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                             "BEGIN:VEVENT\r\nUID:") +
                      uid + "\r\nDTSTAMP:20240601T000000Z\r\nSUMMARY:" + title +
                      "\r\nDTSTART:" + start + "\r\nDTEND:" + end +
                      "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }

    // Opens the store on what was written and builds the service over it.
    void open() {
        orvo::platform::calendarstore::CalendarStoreOptions options;
        options.rootPath = directory.filePath(QStringLiteral("calendars"));
        options.consentPath = directory.filePath(QStringLiteral("consent.json"));
        options.indexPath = directory.filePath(QStringLiteral("cache/calendar-index"));
        options.floatingTimeZone = orvo::platform::TimeZone::utc();
        options.clock = [] { return at(mondayNine); };
        options.watchForChanges = false;
        options.changeDebounce = 0ms;
        store = std::make_shared<orvo::platform::calendarstore::CalendarStore>(options);
        auto source = std::make_shared<orvo::core::EventKitSource>(
            store, std::make_shared<orvo::core::LocalStorePrivateExtras>(store),
            std::make_shared<orvo::test::FixedDateProvider>(orvo::test::gregorian("UTC"),
                                                            at(mondayNine)),
            QStringLiteral("Others"));

        orvo::app::AgendaStoreCalendarService::Collaborators collaborators;
        collaborators.store = std::make_shared<orvo::core::AgendaStore>(
            std::vector<std::shared_ptr<orvo::core::CalendarSource>>{source});
        collaborators.local = std::make_shared<orvo::app::LocalSourceCalendarBackend>(source);
        collaborators.localStorage = &storage;
        collaborators.mainThread = orvo::platform::rx::ImmediateScheduler::instance();
        collaborators.timeScheduler = clockScheduler;
        service = orvo::app::AgendaStoreCalendarService::make(std::move(collaborators));
    }

    // Members are destroyed in reverse order: the service goes first, then the store, and only
    // later storage, which the service was given by plain pointer, and last the folder.
    QTemporaryDir directory;
    orvo::app::LocalStorageProvider storage{
        std::make_shared<orvo::platform::InMemoryUserDefaults>()};
    // The service's own clock, kept apart from the writer's time.
    std::shared_ptr<TestScheduler> clockScheduler = std::make_shared<TestScheduler>();
    std::shared_ptr<orvo::platform::calendarstore::CalendarStore> store;
    std::shared_ptr<orvo::app::AgendaStoreCalendarService> service;

private:
    // Makes the folders on the way and replaces an existing file. A failed assertion ends only
    // this function, so the caller goes on after it.
    void writeFile(const QString& relativePath, const QByteArray& contents) {
        const QString path = directory.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(contents);
    }
};

// The snapshot is built and written on the work scheduler, never where the load answered; a
// build not yet started when its writer goes is dropped with it (one already running holds
// its own copy of what it needs), and an older build never writes over a newer one.
TEST_F(WidgetSnapshotWriterTest, TheSnapshotIsBuiltAwayFromTheInterfaceThread) {
    const struct {
        const char* what;
        bool writerGone;
        bool newestFirst;
        std::size_t eventsWritten;
    } cases[] = {
        {"held until the worker runs it", false, false, 2},
        {"dropped with its writer", true, false, 0},
        {"an older build run after a newer one", false, true, 3},
    };
    for (const auto& c : cases) {
        // The rounds share one folder. The file of the round before is removed, so that a dropped
        // build shows as no file at all.
        QFile::remove(url);
        auto held = std::make_shared<HeldScheduler>();
        work = held;
        auto writer = started();
        EXPECT_FALSE(QFile::exists(url)) << c.what;
        ASSERT_EQ(held->held(), 1u) << c.what;
        if (c.newestFirst) {
            // A second load with one more event queues a second build. With the newest run first,
            // the file must keep its three events when the older build, which has two, comes
            // after.
            service->entries.push_back(event("E3", "C1", mondayStart + 15 * 3600, mondayStart + 16 * 3600));
            writer->refresh(at(mondayNine + 2), Calendar(Calendar::Identifier::gregorian,
                                                         orvo::platform::Locale::current(),
                                                         orvo::platform::TimeZone::utc()));
        }
        // Letting the writer go disposes of its queued build, so runAll finds an entry with
        // nothing to run.
        if (c.writerGone)
            writer.reset();
        held->runAll(c.newestFirst);
        EXPECT_EQ(eventIds(AgendaSnapshot::read(url)).size(), c.eventsWritten) << c.what;
        // Takes E3 off again where it was added, leaving E1, E2 and R1.
        service->entries.resize(3);
    }
}

// The writer over the live calendar service, reading real calendar files through the local
// source, and writing again when the store announces a new event.
TEST(WidgetSnapshotWriterOverTheLiveService, WritesTheFilesOfTheLocalStore) {
    LiveLocalStore local;
    local.writeEvent(QStringLiteral("dentista.ics"), "dentista", "Dentista", "20240610T100000Z",
                     "20240610T110000Z");
    // Saturday: read by the service's fetch, but past the two days the snapshot covers.
    local.writeEvent(QStringLiteral("later.ics"), "later", "Later", "20240615T100000Z",
                     "20240615T110000Z");
    local.open();
    QTemporaryDir root;
    const QString url = root.filePath(QStringLiteral("group/agenda-snapshot.json"));
    const QString sharedURL = root.filePath(QStringLiteral("Orvo/Rovore/agenda-snapshot.json"));
    auto reloader = std::make_shared<CountingReloader>();
    // notifications and workScheduler keep their defaults here, so the test waits for the reload
    // instead of expecting it at once, and reads the files only after it.
    WidgetSnapshotWriter::Collaborators collaborators;
    collaborators.calendarService = local.service;
    collaborators.localStorage = &local.storage;
    collaborators.url = url;
    collaborators.sharedURL = sharedURL;
    collaborators.reloadTimelines = reloader;
    collaborators.calendar = [] {
        return Calendar(Calendar::Identifier::gregorian, orvo::platform::Locale::current(),
                        orvo::platform::TimeZone::utc());
    };
    auto writer = WidgetSnapshotWriter::make(std::move(collaborators));
    auto scheduler = std::make_shared<TestScheduler>(at(mondayNine));
    // The writer's wait runs on the test's clock, but the store's notice comes from the event
    // loop. This count tells the test when the notice has come; moving the clock earlier would use
    // up the second before the wait had begun.
    int dataChanges = 0;
    auto counting = local.service->dataChangeObservable().subscribe(
        [&dataChanges](const Unit&) { ++dataChanges; });
    writer->start(scheduler);
    scheduler->advanceBy(1s);
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return reloader->reloads == 1; }));

    const auto written = AgendaSnapshot::read(url);
    ASSERT_TRUE(written);
    // The id is made of the calendar's path, the file name and the start in seconds. Later is
    // missing although the load reaches it.
    EXPECT_EQ(eventIds(written), (std::vector<QString>{"local/home/dentista.ics|1718013600.0"}));
    EXPECT_EQ(written->events[0].title, QStringLiteral("Dentista"));
    EXPECT_EQ(written->events[0].calendarID, QStringLiteral("local/home"));
    ASSERT_TRUE(written->calendars);
    ASSERT_EQ(written->calendars->size(), 1u);
    EXPECT_EQ(written->calendars->at(0).id, QStringLiteral("local/home"));
    EXPECT_EQ(written->calendars->at(0).title, QStringLiteral("Casa"));
    EXPECT_EQ(reloader->reloads, 1);
    EXPECT_EQ(modeOf(url), 0600u);
    EXPECT_EQ(modeOf(sharedURL), 0600u);
    const auto shared = AgendaSnapshot::read(sharedURL);
    ASSERT_TRUE(shared);
    EXPECT_EQ(*shared, written->forOrvoVelkar());
    ASSERT_EQ(shared->events.size(), 1u);
    // The shared form leaves out which calendar an event belongs to.
    EXPECT_FALSE(shared->events[0].calendarID);

    orvo::platform::calendarstore::Event added;
    added.calendarId = QStringLiteral("local/home");
    added.title = QStringLiteral("New");
    added.start = at(mondayStart + 14 * 3600);
    added.end = at(mondayStart + 15 * 3600);
    added.timeZone = orvo::platform::TimeZone::utc();
    // The store chooses the id, so the expected value further down is built from what is returned
    // here.
    const QString addedId = local.store->saveEvent(added);
    // The store's notice comes from the event loop; the writer waits a second after it.
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return dataChanges >= 1; }));
    // Lets the remaining queued work run, so that the notice can reach the writer. The reload
    // count is still 1 because the test's clock has not moved.
    orvo::test::runQueuedMainThreadWork();
    EXPECT_EQ(reloader->reloads, 1);
    scheduler->advanceBy(1s);
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return reloader->reloads == 2; }));

    const auto rewritten = AgendaSnapshot::read(url);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(eventIds(rewritten),
              (std::vector<QString>{"local/home/dentista.ics|1718013600.0",
                                    addedId + QStringLiteral("|1718028000.0")}));
    EXPECT_EQ(rewritten->events[1].title, QStringLiteral("New"));
    EXPECT_EQ(reloader->reloads, 2);
    const auto sharedAgain = AgendaSnapshot::read(sharedURL);
    ASSERT_TRUE(sharedAgain);
    EXPECT_EQ(*sharedAgain, rewritten->forOrvoVelkar());
}

} // namespace
