/*
 * Exercises the event details view model through EventDetailsFixture, and MapPermission on its
 * own. Most tests prepare the fakes, make a model for one event, subscribe where values arrive as
 * a stream, then call a method or advance the virtual clock and compare what was recorded. No real
 * time has to pass, so the expected moments are exact. Tests that set preferences or lookup
 * answers do so before make(), because the place lookup already starts there.
 */
#include "Tivani/EventDetails/EventDetailsViewModel.h"

#include "Tivani/EventDetails/MapPermission.h"
#include "Tivani/Settings/BrowserPickerViewModel.h"
#include "platform/rx/LastValue.h"
#include "platform/rx/Recorded.h"
#include "tests/Tivani/EventDetails/EventDetailsFixture.h"

#include <gtest/gtest.h>

using orvo::app::CopyLinkState;
using orvo::app::EventAction;
using orvo::app::EventDetailsSource;
using orvo::app::EventDetailsViewModel;
using orvo::app::MapPermission;
using orvo::core::EventStatus;
using orvo::core::EventType;
using orvo::core::Participant;
using orvo::test::EventDetailsFixture;
using orvo::test::EventMenuFixture;
namespace rx = orvo::platform::rx;
using namespace std::chrono_literals;

namespace {

TEST(EventDetailsViewModel, LinkTextIsTheFoundLinkOnlyForWebLinks) {
    struct Case {
        const char* notes;
        bool zoomInstalled;
        const char* expected;
    };
    // The same Zoom link is tried with and without the zoommtg scheme installed: with it the text
    // is empty, without it the web address is shown. An ordinary link is shown even when the
    // scheme is installed, and the words around it are dropped.
    for (const Case& c : {Case{"https://zoom.us/j/5?pwd=1", true, ""},
                          Case{"https://zoom.us/j/5?pwd=1", false, "https://zoom.us/j/5?pwd=1"},
                          Case{"see https://example.com/doc", true, "https://example.com/doc"},
                          Case{"no link", true, ""}}) {
        EventDetailsFixture fixture;
        if (c.zoomInstalled)
            fixture.workspace.installedSchemes.insert(QStringLiteral("zoommtg"));
        const auto model = fixture.make(EventMenuFixture::event(
            EventType::event(EventStatus::accepted), true, QString::fromUtf8(c.notes)));
        EXPECT_EQ(model->url().toStdString(), c.expected) << c.notes;
    }
}

TEST(EventDetailsViewModel, CopyingKeepsTheCheckUntilAMomentAfterTheLastCopy) {
    EventDetailsFixture fixture;
    const auto model = fixture.make(EventMenuFixture::event(
        EventType::event(EventStatus::accepted), true, QStringLiteral("https://example.com/a")));
    std::vector<CopyLinkState> states;
    // Declared after states so that it is destroyed first, which ends the subscription before the
    // vector it writes to is gone.
    rx::DisposeBag bag;
    bag.insert(model->copyLinkState().subscribe(
        [&states](CopyLinkState state) { states.push_back(state); }));
    // The second copy has to restart the delay. The copies happen at 0 and 1000 ms. At 2400 ms the
    // check is still there, although a delay counted from the first copy would have run out by
    // 1500 ms. At 2500 ms, 1500 ms after the second copy, it goes back.
    model->copyLinkTapped();
    fixture.scheduler->advanceBy(1000ms);
    model->copyLinkTapped();
    fixture.scheduler->advanceBy(1400ms);
    EXPECT_EQ(states.back(), CopyLinkState::copied);
    fixture.scheduler->advanceBy(100ms);
    EXPECT_EQ(states.back(), CopyLinkState::copy);
    // Both taps write the text, even though the check from the first was still showing at the
    // second.
    EXPECT_EQ(fixture.clipboard.texts, (std::vector{QStringLiteral("https://example.com/a"),
                                                    QStringLiteral("https://example.com/a")}));
}

// The link row's browser choice belongs to the event's calendar: what is picked there is
// what the next opening of the calendar's web links uses, and the next details show it.
TEST(EventDetailsViewModel, TheBrowserPickedInTheDetailsOpensTheCalendarsLinks) {
    EventDetailsFixture fixture;
    fixture.browsers.installed = {
        {QStringLiteral("main.desktop"), QStringLiteral("Main"), QStringLiteral("main")},
        {QStringLiteral("alpha.desktop"), QStringLiteral("Alpha"), QStringLiteral("alpha")}};
    fixture.browsers.defaultId = QStringLiteral("main.desktop");
    const auto event = EventMenuFixture::event(EventType::event(EventStatus::accepted), true,
                                               QStringLiteral("https://example.com/a"));
    const auto model = fixture.make(event);
    const auto picker = model->browserPickerViewModel();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->controlShowImageOnly());
    ASSERT_EQ(picker->options().size(), 2u);
    EXPECT_EQ(picker->options()[1].desktopId, QStringLiteral("alpha.desktop"));

    // Stands in for the user choosing the second entry, Alpha. The choice is stored as a desktop
    // id under the calendar's id, not as an index, so it does not depend on the order of the list.
    picker->selectedIndexObserver().onNext(1);
    EXPECT_EQ(
        fixture.preferences.defaultBrowserPerCalendar.value(),
        (orvo::app::StringDictionary{{QStringLiteral("cal-1"), QStringLiteral("alpha.desktop")}}));
    model->linkTapped();
    ASSERT_EQ(fixture.workspace.openedWith.size(), 1u);
    EXPECT_EQ(fixture.workspace.openedWith[0].second, QStringLiteral("alpha.desktop"));
    // A new model over the same preferences must start from the stored choice. lastValue() gives
    // an optional, hence the form of the expected value.
    EXPECT_EQ(fixture.make(event)->browserPickerViewModel()->selectedIndex() | rx::lastValue(),
              std::optional(1));
}

struct ProgressCase {
    const char* name;
    double nowOffset; // seconds after the 10:00 start; the event ends at 11:00
    // Each pair is the virtual time passed since the fixture was made and the value that arrived
    // at that moment.
    std::vector<std::pair<std::chrono::seconds, bool>> expected;
};

class InProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(InProgressTest, FollowsTheStartAndEnd) {
    EventDetailsFixture fixture(GetParam().nowOffset);
    const auto model =
        fixture.make(EventMenuFixture::event(EventType::event(EventStatus::unknown)));
    std::vector<std::pair<std::chrono::seconds, bool>> values;
    bool completed = false;
    rx::DisposeBag bag;
    bag.insert(model->isInProgress().subscribe(
        [&](bool value) {
            values.emplace_back(
                std::chrono::duration_cast<std::chrono::seconds>(fixture.scheduler->clock()),
                value);
        },
        nullptr, [&completed] { completed = true; }));
    // Three hours are 10800 s, well past the latest expected change at 4200 s, so a surplus value
    // would show up in the list.
    fixture.scheduler->advanceBy(std::chrono::hours(3));
    EXPECT_EQ(values, GetParam().expected);
    EXPECT_TRUE(completed);
}

// The event lasts 3600 s. From 1800 s after its start, 1800 s remain. From 600 s before it, the
// start comes at 600 s and the end at 600 + 3600 = 4200 s. At 4000 s it is already over, so a
// single false is expected before the stream completes.
INSTANTIATE_TEST_SUITE_P(
    Cases, InProgressTest,
    ::testing::Values(ProgressCase{"AlreadyOver", 4000, {{0s, false}}},
                      ProgressCase{"Running", 1800, {{0s, true}, {1800s, false}}},
                      ProgressCase{"Coming", -600, {{0s, false}, {600s, true}, {4200s, false}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(EventDetailsViewModel, ParticipantsSortOrganiserUserAnswerName) {
    // Each rule has to beat the next one. Org comes first despite having declined, and Me comes
    // second despite a pending answer. Bob accepted, so he precedes Amy, who would win by name;
    // Zed's pending answer puts him last.
    const auto sorted = EventDetailsViewModel::sorted({
        {QStringLiteral("Zed"), EventStatus::pending, false, false, std::nullopt},
        {QStringLiteral("Amy"), EventStatus::declined, false, false, std::nullopt},
        {QStringLiteral("Bob"), EventStatus::accepted, false, false, std::nullopt},
        {QStringLiteral("Me"), EventStatus::pending, false, true, std::nullopt},
        {QStringLiteral("Org"), EventStatus::declined, true, false, std::nullopt},
    });
    std::vector<QString> names;
    for (const Participant& participant : sorted)
        names.push_back(participant.name);
    EXPECT_EQ(names,
              (std::vector{QStringLiteral("Org"), QStringLiteral("Me"), QStringLiteral("Bob"),
                           QStringLiteral("Amy"), QStringLiteral("Zed")}));
}

TEST(EventDetailsViewModel, DurationOfAnEventEndingAtMidnightKeepsOneDate) {
    EventDetailsFixture fixture;
    auto event = EventMenuFixture::event(EventType::event(EventStatus::unknown));
    // Counted from 10:00, 12 hours later is 22:00 and 14 hours later is midnight, which already
    // belongs to March 3. The text must name March 2 alone, and 12:00 is the end in the 12-hour
    // style of en_US.
    event.start = orvo::platform::Date::fromSecondsSince1970(EventMenuFixture::start + 12 * 3600);
    event.end = orvo::platform::Date::fromSecondsSince1970(EventMenuFixture::start + 14 * 3600);
    event.timeZone = orvo::platform::TimeZone::utc();
    const QString text = fixture.make(event)->duration();
    EXPECT_TRUE(text.contains(QStringLiteral("March 2"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("March 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("12:00"))) << text.toStdString();
}

TEST(EventDetailsViewModel, ReminderDurationIsItsDueTime) {
    EventDetailsFixture fixture;
    auto reminder = EventMenuFixture::event(EventType::reminder(false));
    // The zone is set explicitly so that the expected 10:00 is not shifted. The 11:00 end must not
    // appear, as only the due time counts for a reminder.
    reminder.timeZone = orvo::platform::TimeZone::utc();
    const QString text = fixture.make(reminder)->duration();
    EXPECT_TRUE(text.contains(QStringLiteral("10:00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("11:00"))) << text.toStdString();
}

TEST(EventDetailsViewModel, SkipOnlyForEventsFromTheNextEventItem) {
    EventDetailsFixture fixture;
    const auto event = EventMenuFixture::event(EventType::event(EventStatus::accepted));
    EXPECT_TRUE(fixture.make(event, EventDetailsSource::menubar)->showSkip());
    EXPECT_FALSE(fixture.make(event, EventDetailsSource::calendar)->showSkip());
    // The source is the one that allowed skipping above, so here the reminder type alone must rule
    // it out.
    EXPECT_FALSE(
        fixture
            .make(EventMenuFixture::event(EventType::reminder(false)), EventDetailsSource::menubar)
            ->showSkip());
}

TEST(EventDetailsViewModel, MenuChoiceAndSkipCloseThePopoverAndReport) {
    EventDetailsFixture fixture;
    fixture.calendarService.writesAnswer = true;
    const auto event = EventMenuFixture::event(EventType::event(EventStatus::pending));
    const auto model = fixture.make(event, EventDetailsSource::menubar);
    bool closed = false;
    rx::DisposeBag bag;
    // Closing is signalled by the stream completing, not by a value, so only the third handler is
    // given.
    bag.insert(model->close().subscribe(nullptr, nullptr, [&closed] { closed = true; }));
    const auto menu = model->makeContextMenuViewModel();
    ASSERT_NE(menu, nullptr);
    menu->trigger(0); // Accept
    EXPECT_TRUE(closed);
    model->skipTapped();
    // The menu choice is reported first and the skip second, which is why the skip is looked for
    // at index 1.
    ASSERT_EQ(fixture.reported.size(), 2u);
    EXPECT_EQ(std::get<EventAction>(fixture.reported[1].action), EventAction::skip());
}

TEST(EventDetailsViewModel, PlaceIsLookedUpThenItsForecastAtTheStart) {
    EventDetailsFixture fixture;
    fixture.preferences.showMap.set(true);
    fixture.geocoder.answer = orvo::core::Coordinates{38.7, -9.1};
    fixture.weatherService.answer = orvo::app::Weather{};
    auto event = EventMenuFixture::event(EventType::event(EventStatus::unknown));
    event.location = QStringLiteral("Praça do Comércio, Lisboa");
    const auto model = fixture.make(event);
    EXPECT_EQ(model->optimisticLoadTime(), 50ms);
    std::vector<orvo::core::Coordinates> places;
    int forecasts = 0;
    rx::DisposeBag bag;
    // The geocoder has no gate here, so it answers without waiting. Both values are therefore
    // expected as soon as the subscriptions exist, with no step of the clock.
    bag.insert(model->coordinates().subscribe(
        [&places](orvo::core::Coordinates place) { places.push_back(place); }));
    bag.insert(model->weather().subscribe([&forecasts](const auto&) { ++forecasts; }));
    EXPECT_EQ(fixture.geocoder.asked, std::vector{*event.location});
    EXPECT_EQ(places, (std::vector{orvo::core::Coordinates{38.7, -9.1}}));
    // The fixture's clock stands at 10:30, so a forecast requested for the current time instead of
    // the event's 10:00 start would fail here.
    EXPECT_EQ(fixture.weatherService.askedStarts, std::vector{event.start});
    EXPECT_EQ(forecasts, 1);
}

TEST(EventDetailsViewModel, LookUpsEndWithTheirModel) {
    EventDetailsFixture fixture;
    fixture.preferences.showMap.set(true);
    fixture.geocoder.answer = orvo::core::Coordinates{38.7, -9.1};
    fixture.geocoder.gate = std::make_shared<orvo::test::FakeGate>();
    auto event = EventMenuFixture::event(EventType::event(EventStatus::unknown));
    event.location = QStringLiteral("Lisboa");
    auto model = fixture.make(event);
    // Nothing has subscribed yet, so the waiting request shows that make() itself starts the
    // lookup.
    EXPECT_EQ(fixture.geocoder.gate->waiting(), 1u);
    // Drops the test's reference while the geocoder is still held at the gate. A lookup that
    // carried on after the gate opens would receive the coordinates and ask for a forecast,
    // leaving an entry in askedStarts.
    model.reset();
    fixture.geocoder.gate->open();
    EXPECT_TRUE(fixture.weatherService.askedStarts.empty());
}

TEST(EventDetailsViewModel, NoMapNoLookUp) {
    EventDetailsFixture fixture; // show_map is off
    auto event = EventMenuFixture::event(EventType::event(EventStatus::unknown));
    // A place is given so that the preference is what prevents the lookup, not an empty location.
    event.location = QStringLiteral("Lisboa");
    const auto model = fixture.make(event);
    EXPECT_FALSE(model->canShowMap());
    EXPECT_EQ(model->optimisticLoadTime(), 0ms);
    EXPECT_TRUE(fixture.geocoder.asked.empty());
}

struct MapCase {
    const char* name;
    QString location;
    // The user's own expression; nullopt means that none is set.
    std::optional<QString> regex;
    bool allowed;
};

class MapPermissionTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapPermissionTest, DecidesWhetherThePlaceGetsAMap) {
    MapPermission permission;
    // Switched on for all cases, so a refusal has to come from the place, the listed names or the
    // expression.
    permission.showMap = true;
    permission.blacklistItems = {QStringLiteral("Zoom"), QStringLiteral("Microsoft Teams")};
    permission.blacklistRegex = GetParam().regex;
    EXPECT_EQ(permission.allows(GetParam().location), GetParam().allowed);
}

// A place is refused when it contains a listed name in any letter case, is a web address, matches
// the user's expression or is empty. Blank and invalid expressions must not block a place. In the
// runaway case, forty letters a followed by an exclamation mark can never match, but the nested
// repeats give a backtracking engine exponentially many ways to split them; the place must still
// be allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapPermissionTest,
    ::testing::Values(
        MapCase{"Street", QStringLiteral("Rua Augusta 1, Lisboa"), std::nullopt, true},
        MapCase{"MeetingRoomAnyCase", QStringLiteral("zoom meeting room"), std::nullopt, false},
        MapCase{"WebAddress", QStringLiteral("https://example.com"), std::nullopt, false},
        MapCase{"Www", QStringLiteral("www.example.com"), std::nullopt, false},
        MapCase{"UserExpressionMatches", QStringLiteral("Room 12B"), QStringLiteral("^Room \\d+"),
                false},
        MapCase{"UserExpressionMisses", QStringLiteral("Cafe"), QStringLiteral("^Room"), true},
        MapCase{"BlankExpressionIgnored", QStringLiteral("Room 1"), QStringLiteral(" \n"), true},
        MapCase{"InvalidExpressionAllows", QStringLiteral("Room 1"), QStringLiteral("(unclosed"),
                true},
        MapCase{"RunawayExpressionAllows", QString(40, QChar(u'a')) + u'!',
                QStringLiteral("(a+)+$b"), true},
        MapCase{"EmptyPlace", QString(), std::nullopt, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
