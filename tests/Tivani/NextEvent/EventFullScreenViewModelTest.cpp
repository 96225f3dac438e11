/*
 * Checks the full-screen alert's view model on a virtual clock that starts at noon, so the
 * dismissal lock can be tested to the millisecond. The fixture hands the model in-memory
 * preferences and a fake workspace, then counts skips through the callback and dismissals through
 * the model's stream. The lock tests depend on order: onAppear() comes first, then the clock
 * moves, then close, join or skip is tried. A parameterized suite on the same fixture checks the
 * text for an event's times.
 */
#include "Tivani/NextEvent/EventFullScreenViewModel.h"

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Preferences/PreferenceDefaults.h"

#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/Tivani/NextEvent/NextEventFixtures.h"
#include "tests/Tivani/StatusItems/StatusItemTestSupport.h"
#include "tests/fakes/FakeWorkspace.h"

#include <gtest/gtest.h>

using namespace orvo::app;
using namespace std::chrono_literals;
namespace rx = orvo::platform::rx;
using orvo::core::EventModel;
using orvo::test::meeting;
using orvo::test::noon;

namespace {

struct EventFullScreenViewModelTest : ::testing::Test {
    std::shared_ptr<rx::TestScheduler> scheduler = std::make_shared<rx::TestScheduler>(noon);
    LocalStorageProvider preferences{std::make_shared<orvo::platform::InMemoryUserDefaults>()};
    orvo::test::FakeWorkspace workspace;
    std::shared_ptr<orvo::test::FixedDateProvider> dates =
        std::make_shared<orvo::test::FixedDateProvider>(orvo::test::usCalendar(), noon);
    int skips = 0;
    int dismissals = 0;
    // Holds the subscription that feeds dismissals. Each call of make() assigns it anew, so a test
    // that counts dismissals should make its model once.
    rx::Disposable dismissWatch;

    void SetUp() override {
        // Defaults must be registered before a model is made: the transparency test expects level
        // 2 without having set it.
        registerDefaultPrefs(preferences, orvo::test::usCalendar(), {QStringLiteral("en")});
    }

    // Builds a model wired to both counters. The skip callback captures this and the dismissal
    // stream is subscribed here, before the test can act, so no dismissal is missed.
    std::shared_ptr<EventFullScreenViewModel> make(const EventModel& event) {
        auto model = EventFullScreenViewModel::make(event, dates, false, preferences, workspace,
                                                    scheduler, [this] { ++skips; });
        dismissWatch = model->onDismiss().subscribe([this](const rx::Unit&) { ++dismissals; });
        return model;
    }
};

TEST_F(EventFullScreenViewModelTest, IgnoresEveryDismissalDuringTheFirstSecondAndAHalf) {
    EventModel event = meeting(QStringLiteral("a"), 0, 30);
    // The link gives join() something to open, so an empty workspace later proves that the lock
    // stopped it.
    event.url = QUrl(QStringLiteral("https://meet.example.com/room"));
    auto model = make(event);
    model->onAppear();
    // One millisecond short of the 1500 ms lock, when all three ways out must still do nothing.
    scheduler->advanceBy(1499ms);
    model->performClose();
    model->join();
    model->skip();
    EXPECT_EQ(dismissals, 0);
    EXPECT_EQ(skips, 0);
    EXPECT_TRUE(workspace.opened.empty());
    // The last millisecond completes 1500 ms. The lock is over exactly at that point, and the same
    // join() now opens the link and dismisses once.
    scheduler->advanceBy(1ms);
    EXPECT_FALSE(model->isDismissLocked());
    model->join();
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(workspace.opened.size(), 1u);
}

TEST_F(EventFullScreenViewModelTest, StaysLockedUntilItIsShown) {
    auto model = make(meeting(QStringLiteral("a"), 0, 30));
    // The lock is counted from onAppear(), not from construction: ten seconds pass here, far more
    // than 1.5, and the model is still locked.
    scheduler->advanceBy(10s);
    EXPECT_TRUE(model->isDismissLocked());
}

TEST_F(EventFullScreenViewModelTest, SkipReportsThenDismissesAndRemindersHaveNone) {
    auto model = make(meeting(QStringLiteral("a"), 0, 30));
    model->onAppear();
    // Two seconds are past the 1.5 second lock. Without onAppear() and this wait, skip() would be
    // ignored.
    scheduler->advanceBy(2s);
    model->skip();
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(model->showSkip());
    EXPECT_FALSE(make(orvo::test::reminder(QStringLiteral("r"), 0))->showSkip());
}

TEST_F(EventFullScreenViewModelTest, TransparencyIsStoredAndSetsTheBackdrop) {
    auto model = make(meeting(QStringLiteral("a"), 0, 30));
    EXPECT_EQ(model->transparencyLevel(), 2);
    // The level goes through to the preferences, which is why a second model made afterwards
    // starts at 4.
    model->setTransparencyLevel(4);
    EXPECT_EQ(preferences.fullScreenEventTransparencyLevel.value(), 4);
    EXPECT_EQ(make(meeting(QStringLiteral("b"), 0, 30))->transparencyLevel(), 4);
    EXPECT_DOUBLE_EQ(EventFullScreenViewModel::backdropAlpha(0), 0.92);
    EXPECT_DOUBLE_EQ(EventFullScreenViewModel::backdropAlpha(4), 0.45);
    // A level above 4 gets the same alpha as 4, so an out-of-range stored number still gives a
    // usable backdrop.
    EXPECT_DOUBLE_EQ(EventFullScreenViewModel::backdropAlpha(9), 0.45);
}

// Start and end are minutes from noon and may be negative; the name becomes the suffix of the
// test's name.
struct DurationCase {
    const char* name;
    double startMinutes;
    double endMinutes;
    bool allDay;
    bool reminder;
    QString expected;
};

class Duration : public EventFullScreenViewModelTest,
                 public ::testing::WithParamInterface<DurationCase> {};

TEST_P(Duration, ShowsTimesDatesOrBoth) {
    const auto& c = GetParam();
    EventModel event = meeting(QStringLiteral("a"), c.startMinutes, c.endMinutes);
    event.isAllDay = c.allDay;
    // Changes the type and leaves the end 30 minutes after the start, so the expected single time
    // shows that a reminder's end is left out.
    if (c.reminder)
        event.type = orvo::core::EventType::reminder(false);
    EXPECT_EQ(fullScreenDuration(event, *dates, false), c.expected);
}

// Counted from noon, 10 * 60 is 10 PM and 12 * 60 is the midnight that begins 16 January. The
// timed case gives that midnight as 12:00 AM without a date. The all-day case runs from -12 * 60,
// the first moment of 15 January, to the same midnight, and its text names both days. In the
// 30-minute case AM or PM is written once, as both times share it.
INSTANTIATE_TEST_SUITE_P(
    EventFullScreenViewModel, Duration,
    ::testing::Values(
        DurationCase{"timed", 0, 30, false, false, QStringLiteral("12:00 - 12:30 PM")},
        DurationCase{"toMidnightWithoutDates", 10 * 60, 12 * 60, false, false,
                     QStringLiteral("10:00 PM - 12:00 AM")},
        DurationCase{"reminderEndsAtItsStart", 0, 30, false, true, QStringLiteral("12:00 PM")},
        DurationCase{"allDayInLongDates", -12 * 60, 12 * 60, true, false,
                     QStringLiteral("January 15 - 16, 2026")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
