/*
 * Runs the whole next-event model against scripted calendar data and a virtual clock: queries,
 * countdown, sleeping, skipping, chimes, grouping and the full-screen alert. Most tests subscribe
 * to a stream and keep the subscription while the clock moves, then compare what was sent or read
 * the current event. Small advances of a millisecond or two let scheduled work run before a result
 * is read. The alert tests add a collector for the view models that the model sends out.
 */
#include "Tivani/NextEvent/NextEventViewModel.h"

#include "tests/Tivani/NextEvent/NextEventModelFixture.h"

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Preferences/PreferenceDefaults.h"
#include "tests/Tivani/Settings/TestSettingsViewModel.h"
#include "Tivani/StatusItems/StatusItemPreferredPosition.h"

#include "platform/rx/Never.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/Tivani/NextEvent/NextEventFixtures.h"
#include "tests/Tivani/StatusItems/StatusItemTestSupport.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/fakes/FakeWorkspace.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo::app;
using namespace std::chrono_literals;
namespace rx = orvo::platform::rx;
using orvo::core::EventModel;
using orvo::test::meeting;
using orvo::test::minutesFromNoon;
using orvo::test::noon;

namespace {

using orvo::test::CountingDates;

using NextEventViewModelTest = orvo::test::NextEventModelFixture;

TEST_F(NextEventViewModelTest, FetchesFromTodayForRangePlusADayAndRemindersAWeekBack) {
    preferences.eventStatusItemCheckRange.set(6);
    auto events = makeModel(NextEventType::event);
    auto reminders = makeModel(NextEventType::reminder);
    // The requests are counted after subscribing, and their order in the list follows these two
    // lines.
    auto a = events->hasEvent().subscribe([](bool) {});
    auto b = reminders->hasEvent().subscribe([](bool) {});
    ASSERT_EQ(calendarService.eventsRequests.size(), 2u);
    // Midnight at the start of 15 January. With range 6 the query ends 24 + 6 = 30 hours later, at
    // 06:00 the next day, so events just after midnight are found late in the evening. Reminders
    // begin 7 days earlier so that overdue ones are included.
    const auto today = noon.addingSeconds(-12 * 3600);
    EXPECT_EQ(calendarService.eventsRequests[0].from, today);
    EXPECT_EQ(calendarService.eventsRequests[0].to, today.addingSeconds(30 * 3600));
    EXPECT_EQ(calendarService.eventsRequests[1].from, today.addingSeconds(-7 * 86400));
    EXPECT_EQ(calendarService.eventsRequests[1].to, today.addingSeconds(30 * 3600));
}

TEST_F(NextEventViewModelTest, ItemOffRunsNoQueryAndShowsNothing) {
    preferences.showEventStatusItem.set(false);
    // This event would be shown if the item were on, so the single false comes from the setting.
    // Two seconds of clock time add no further value.
    calendarService.entries = {meeting(QStringLiteral("a"), 10, 40)};
    auto model = makeModel();
    const auto seen = record(model->hasEvent(), [&] { scheduler->advanceBy(2s); });
    EXPECT_TRUE(calendarService.eventsRequests.empty());
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST_F(NextEventViewModelTest, CountsDownEverySecondAndHidesOnceOver) {
    calendarService.entries = {meeting(QStringLiteral("a"), 1, 2)};
    auto model = makeModel();
    std::vector<QString> times;
    std::vector<bool> shown;
    auto t = model->time().subscribe([&](const QString& text) { times.push_back(text); });
    auto h = model->hasEvent().subscribe([&](bool value) { shown.push_back(value); });
    // The event runs from 12:01 to 12:02, and 2.1 minutes is 12:02:06, just after its end. On the
    // way the text goes from "in 1m" through "in 30s" to "1m left", while hasEvent sends just two
    // values because it does not repeat an unchanged one.
    advanceToMinutes(2.1);
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times.front(), QStringLiteral("in 1m"));
    EXPECT_NE(std::find(times.begin(), times.end(), QStringLiteral("in 30s")), times.end());
    EXPECT_NE(std::find(times.begin(), times.end(), QStringLiteral("1m left")), times.end());
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

// With nothing to count down the item sleeps: it wakes when an event comes within the check
// range (here an hour before it starts), then counts down every second.
TEST_F(NextEventViewModelTest, SleepsUntilAnEventComesWithinTheRange) {
    // One hour of range and a start at 90 minutes mean that the event comes into range at minute
    // 30.
    preferences.eventStatusItemCheckRange.set(1);
    calendarService.entries = {meeting(QStringLiteral("a"), 90, 120)};
    const auto counting = std::make_shared<CountingDates>(scheduler);
    NextEventViewModel model(NextEventType::event,
                             NextEventViewModel::Services{
                                 preferences, sounds, settings, calendars.asObservable(), counting,
                                 calendarService, workspace, screen, detailsShown, scheduler});
    std::vector<bool> shown;
    auto subscription = model.hasEvent().subscribe([&](bool value) { shown.push_back(value); });
    // Reading the clock is taken as a sign of being awake. The reads made during setup are left
    // out of the count.
    const int readsAtStart = counting->reads;
    advanceToMinutes(29.9);
    // Almost half an hour passes with at most two reads; a tick every second would give about
    // 1800.
    EXPECT_LE(counting->reads - readsAtStart, 2);
    EXPECT_EQ(shown, std::vector<bool>{false});
    advanceToMinutes(30.5);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    const int readsInRange = counting->reads;
    advanceToMinutes(31.5);
    // One minute in range must bring at least 60 reads, one for each second of the countdown.
    EXPECT_GE(counting->reads - readsInRange, 60);
}

TEST_F(NextEventViewModelTest, WithoutEventsNothingWakesTheItem) {
    const auto counting = std::make_shared<CountingDates>(scheduler);
    NextEventViewModel model(NextEventType::event,
                             NextEventViewModel::Services{
                                 preferences, sounds, settings, calendars.asObservable(), counting,
                                 calendarService, workspace, screen, detailsShown, scheduler});
    auto subscription = model.hasEvent().subscribe([](bool) {});
    const int readsAtStart = counting->reads;
    advanceToMinutes(60);
    // No reads at all in an hour: without an event there is no moment to wait for, so not even one
    // wake-up is planned.
    EXPECT_EQ(counting->reads, readsAtStart);
}

TEST_F(NextEventViewModelTest, SkipHidesTheOccurrenceAndTheEleventhSkipBringsTheFirstBack) {
    const EventModel first = meeting(QStringLiteral("first"), 5, 30);
    calendarService.entries = {first};
    auto model = makeModel();
    // Keeps the model subscribed for the whole test; the current event is read directly.
    auto keep = model->hasEvent().subscribe([](bool) {});
    scheduler->advanceBy(1ms);
    ASSERT_TRUE(model->currentNextEvent());
    model->skip(first);
    scheduler->advanceBy(2ms);
    EXPECT_FALSE(model->currentNextEvent());
    // With the first skip these ten make eleven, one more than the list of skips keeps, so the
    // oldest drops out and its event returns. The others are not in the calendar; they just fill
    // the list. The clock has moved by mere milliseconds, so the first event is still ahead.
    for (int index = 0; index < 10; ++index) {
        EventModel other = meeting(QStringLiteral("other%1").arg(index), 50, 60);
        model->skip(other);
        scheduler->advanceBy(2ms);
    }
    ASSERT_TRUE(model->currentNextEvent());
    EXPECT_EQ(model->currentNextEvent()->event.id, QStringLiteral("first"));
}

TEST_F(NextEventViewModelTest, FailedQueryKeepsTheListAndTheNextChangeReloads) {
    calendarService.entries = {meeting(QStringLiteral("a"), 5, 30)};
    auto model = makeModel();
    auto keep = model->hasEvent().subscribe([](bool) {});
    scheduler->advanceBy(1ms);
    ASSERT_TRUE(model->currentNextEvent());
    // From here the query fails, and the announced change makes the model ask again. The event
    // already shown must survive that failure.
    calendarService.eventsFailure = std::make_exception_ptr(std::runtime_error("store"));
    calendarService.announceDataChange();
    scheduler->advanceBy(1s);
    ASSERT_TRUE(model->currentNextEvent()) << "the failure keeps what was shown";
    calendarService.eventsFailure = nullptr;
    // The new list no longer has "a", which started sooner than "b". Seeing "b" therefore proves
    // that the stream outlived the error and loaded again.
    calendarService.entries = {meeting(QStringLiteral("b"), 7, 30)};
    calendarService.announceDataChange();
    scheduler->advanceBy(1s);
    ASSERT_TRUE(model->currentNextEvent());
    EXPECT_EQ(model->currentNextEvent()->event.id, QStringLiteral("b"));
}

TEST_F(NextEventViewModelTest, ChimesOnceAtFiveMinutesAndOnceAtThirtySeconds) {
    preferences.eventStatusItemSound.set(true);
    calendarService.entries = {meeting(QStringLiteral("a"), 6, 30)};
    // Nothing subscribes to a stream here, so the chimes come from the model by itself. The start
    // is at minute 6, which puts the marks at 12:01:00 and 12:05:30, both passed on the way.
    auto model = makeModel();
    advanceToMinutes(6);
    EXPECT_EQ(sounds.played.size(), 2u);
}

TEST_F(NextEventViewModelTest, GroupOpensAListAndNoDetails) {
    EventModel a = meeting(QStringLiteral("a"), 10, 30);
    EventModel b = meeting(QStringLiteral("b"), 10, 40);
    calendarService.entries = {a, b};
    auto model = makeModel();
    std::vector<QString> titles;
    auto keep = model->title().subscribe([&](const QString& text) { titles.push_back(text); });
    scheduler->advanceBy(1ms);
    // A group has no single event to show in details, so this is empty while groupedEvents() gives
    // both members.
    EXPECT_FALSE(model->eventForDetails());
    EXPECT_EQ(model->groupedEvents().size(), 2u);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), QStringLiteral("2 events"));
}

TEST_F(NextEventViewModelTest, TitleFollowsHiddenCalendarsAndLength) {
    EventModel a = meeting(QStringLiteral("a"), 10, 30);
    a.title = QStringLiteral("Quarterly review: budget and hiring");
    calendarService.entries = {a};
    auto model = makeModel();
    // Each change gives one new title. The long title is cut first; hiding the "work" calendar
    // replaces it with a plain count; a length of -3 counts as zero and leaves it empty. The exact
    // list also shows that no title is sent twice in a row.
    const auto titles = record(model->title(), [&] {
        scheduler->advanceBy(1ms);
        preferences.hiddenEventStatusItemTitleCalendars.set({QStringLiteral("work")});
        preferences.eventStatusItemLength.set(-3);
    });
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("Quarterly review:."),
                                            QStringLiteral("1 event"), QString()}));
}

// Collects each alert the model opens. Holding them by shared pointer keeps an alert usable after
// the stream has moved on.
struct AlertTest : NextEventViewModelTest {
    std::vector<std::shared_ptr<EventFullScreenViewModel>> alerts;
    rx::Disposable subscription;
    void watch(NextEventViewModel& model) {
        subscription = model.fullScreenViewModel().subscribe(
            [this](const std::shared_ptr<EventFullScreenViewModel>& alert) {
                // The stream can also carry null, which is no alert, so only real ones are
                // counted.
                if (alert)
                    alerts.push_back(alert);
            });
    }
};

TEST_F(AlertTest, OpensOnceAtTheStartOfEachEvent) {
    preferences.showFullScreenEvent.set(true);
    calendarService.entries = {meeting(QStringLiteral("a"), 1, 2),
                               meeting(QStringLiteral("b"), 3, 4)};
    auto model = makeModel();
    watch(*model);
    // Half a minute after the first start, with many ticks in between, there is still one alert.
    // The first event ends at minute 2, before the second starts at 3, so the two starts are
    // separate.
    advanceToMinutes(1.5);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->title(), QStringLiteral("Meeting a"));
    advanceToMinutes(3.5);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts.back()->title(), QStringLiteral("Meeting b"));
}

TEST_F(AlertTest, LaunchingDuringAnEventInProgressShowsItAtOnce) {
    preferences.showFullScreenEvent.set(true);
    calendarService.entries = {meeting(QStringLiteral("a"), -5, 30)};
    auto model = makeModel();
    watch(*model);
    // No time is advanced: the alert arrives while subscribing, although the start was five
    // minutes ago.
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(AlertTest, WaitsForTheScreenToUnlock) {
    preferences.showFullScreenEvent.set(true);
    screen.locked.onNext(true);
    calendarService.entries = {meeting(QStringLiteral("a"), 1, 30)};
    auto model = makeModel();
    watch(*model);
    // The event started at minute 1 behind a locked screen, so the alert is held back rather than
    // lost. Unlocking sends it at once, without another tick.
    advanceToMinutes(2);
    EXPECT_TRUE(alerts.empty());
    screen.locked.onNext(false);
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(AlertTest, TurningTheSettingOnDuringAnEventOpensIt) {
    calendarService.entries = {meeting(QStringLiteral("a"), -1, 30)};
    auto model = makeModel();
    watch(*model);
    scheduler->advanceBy(1ms);
    EXPECT_TRUE(alerts.empty());
    // The event is already in progress when the setting changes, so the alert opens without
    // waiting for another start.
    preferences.showFullScreenEvent.set(true);
    EXPECT_EQ(alerts.size(), 1u);
    alerts.front()->onAppear();
    // The alert's own lock of 1500 ms starts with onAppear(); 1600 ms get past it, or skip() would
    // do nothing.
    scheduler->advanceBy(1600ms);
    alerts.front()->skip();
    scheduler->advanceBy(2ms);
    EXPECT_FALSE(model->currentNextEvent()) << "the alert's Skip hides the occurrence";
}

TEST_F(NextEventViewModelTest, MovingTheItemKeepsACopyOfItsPosition) {
    auto model = makeModel(NextEventType::reminder);
    // Writes the position straight into the stored defaults, past the preferences. The copy is
    // there on the next line with no clock movement, and the model must stay alive until then
    // because it does the copying.
    defaults->set(140, statusItemPositionKey(StatusItemName::reminder));
    EXPECT_EQ(defaults->integer(savedStatusItemPositionKey(StatusItemName::reminder)), 140);
}

} // namespace
