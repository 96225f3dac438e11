/*
 * Checks that the settings model and the stored preferences stay in step in both directions: a
 * call on the model has to land under the right key, and a value put in the store has to come out
 * of the matching stream. Many tests fill the store first and call model() afterwards, so they
 * check how existing values are read; others change the store or the model later and check that
 * open streams follow. Small helpers record what a stream emits during an action, or turn its
 * latest value into text. The last test drops the fixture and uses preferences of its own.
 */
#include "tests/Tivani/Settings/SettingsFixture.h"
#include "tests/Tivani/Settings/TestSettingsViewModel.h"

#include "Tivani/Settings/SettingsViewModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace orvo::app;
using orvo::platform::DateStyle;
using orvo::test::SettingsFixture;
namespace rx = orvo::platform::rx;

namespace {

struct SettingsViewModelTest : ::testing::Test, SettingsFixture {};

// Subscribes, runs act, unsubscribes and returns what arrived in between. The settings streams
// deliver their current value on subscribing, so the first element is the state before act: a
// switch that is off and is then turned on gives {false, true}. Whatever is emitted after act
// returns is missed, so the change under test has to be delivered synchronously.
template <typename T> std::vector<T> record(const rx::Observable<T>& stream, auto&& act) {
    std::vector<T> seen;
    auto subscription = stream.subscribe([&](const T& value) { seen.push_back(value); });
    act();
    // The callback writes to seen by reference, so it has to be detached before seen leaves this
    // function.
    subscription.dispose();
    return seen;
}

// The text overloads bring outputs of different types to one form, which lets the table below hold
// them in a single std::function type. They have to stand above latestText: for a built-in type,
// the call inside that template finds only overloads declared before it.
QString text(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString text(int value) {
    return QString::number(value);
}
// Without an overload of its own, an unsigned value such as the date style would be ambiguous
// between the bool, int and double ones.
QString text(unsigned value) {
    return QString::number(value);
}
QString text(double value) {
    return QString::number(value);
}
QString text(const QString& value) {
    return value;
}
// Takes the enumerations whose raw value already converts to a QString. Where an enumeration has
// an overload of its own below, that overload wins, because a non-template function is preferred
// over an equally good template.
template <typename E> QString text(E value) requires std::is_enum_v<E> {
    return rawValue(value);
}
QString text(orvo::core::EventTitleParserLanguage value) {
    return orvo::core::rawValue(value);
}
// The raw value here is a number, so it has to be formatted: dark gives 2.
QString text(AppearanceMode value) {
    return QString::number(rawValue(value));
}
QString text(CalendarApp value) {
    return value == CalendarApp::notion ? "notion" : "calendar";
}

// A stream with no current value gives a marker text instead of an empty result being
// dereferenced, so a silent output shows up as a readable mismatch in the table test.
template <typename T> QString latestText(const rx::Observable<T>& stream) {
    const auto value = stream | rx::lastValue();
    return value ? text(*value) : QStringLiteral("<nothing>");
}

// Runs a table of settings through one model. For each row it calls the input, reads the raw key
// from the store and then reads the output, so an input and an output that agree with each other
// but use another key still fail. A failed EXPECT does not stop the loop, so one run lists the
// settings that are wrong.
TEST_F(SettingsViewModelTest, EveryInputWritesItsKeyAndItsOutputReadsItBack) {
    using VM = SettingsViewModel;
    struct Case {
        const char* key;
        std::function<void(VM&)> write;
        // What the key should hold, which can differ in type from what the output shows: the dark
        // appearance is stored as the number 2 while the output yields an AppearanceMode.
        QVariant stored;
        std::function<QString(VM&)> read;
        QString expected;
    };
    // Each writes a value other than the default, so a write that misses its key shows.
    const std::vector<Case> cases = {
        {"status_item_icon_enabled", [](VM& m) { m.toggleStatusItemIcon(false); }, false,
         [](VM& m) { return latestText(m.showStatusItemIcon()); }, "false"},
        {"status_item_date_enabled", [](VM& m) { m.toggleStatusItemDate(false); }, false,
         [](VM& m) { return latestText(m.showStatusItemDate()); }, "false"},
        {"status_item_lunar_date_enabled", [](VM& m) { m.toggleStatusItemLunarDate(true); }, true,
         [](VM& m) { return latestText(m.showStatusItemLunarDate()); }, "true"},
        {"status_item_background_style",
         [](VM& m) { m.statusItemBackgroundStyleObserver(StatusItemBackgroundStyle::opaque); },
         "opaque", [](VM& m) { return latestText(m.statusItemBackgroundStyle()); }, "opaque"},
        {"status_item_open_on_hover", [](VM& m) { m.toggleOpenOnHover(true); }, true,
         [](VM& m) { return latestText(m.openOnHover()); }, "true"},
        {"status_item_text_scaling", [](VM& m) { m.statusItemTextScalingObserver(1.4); }, 1.4,
         [](VM& m) { return latestText(m.statusItemTextScaling()); }, "1.4"},
        {"status_item_icon_style",
         [](VM& m) { m.statusItemIconStyleObserver(StatusItemIconStyle::dayOfWeek); }, "dayOfWeek",
         [](VM& m) { return latestText(m.statusItemIconStyle()); }, "dayOfWeek"},
        {"status_item_date_style", [](VM& m) { m.statusItemDateStyleObserver(DateStyle::full); },
         4u, [](VM& m) { return latestText(m.statusItemDateStyle()); }, "4"},
        {"status_item_date_format", [](VM& m) { m.statusItemDateFormatObserver("yyyy"); }, "yyyy",
         [](VM& m) { return latestText(m.statusItemDateFormat()); }, "yyyy"},
        {"show_event_status_item", [](VM& m) { m.toggleEventStatusItem(true); }, true,
         [](VM& m) { return latestText(m.showEventStatusItem()); }, "true"},
        {"show_event_status_item_title", [](VM& m) { m.toggleEventStatusItemTitle(false); }, false,
         [](VM& m) { return latestText(m.showEventStatusItemTitle()); }, "false"},
        {"event_status_item_ignore_pending",
         [](VM& m) { m.toggleEventStatusItemIgnoreMaybe(true); }, true,
         [](VM& m) { return latestText(m.eventStatusItemIgnoreMaybe()); }, "true"},
        {"event_status_item_check_range", [](VM& m) { m.eventStatusItemCheckRangeObserver(12); },
         12, [](VM& m) { return latestText(m.eventStatusItemCheckRange()); }, "12"},
        {"event_status_item_flashing", [](VM& m) { m.toggleEventStatusItemFlashing(true); }, true,
         [](VM& m) { return latestText(m.eventStatusItemFlashing()); }, "true"},
        {"event_status_item_sound", [](VM& m) { m.toggleEventStatusItemSound(true); }, true,
         [](VM& m) { return latestText(m.eventStatusItemSound()); }, "true"},
        {"event_status_item_attention_start_at_5min",
         [](VM& m) { m.toggleEventStatusItemAttentionStartAt5min(false); }, false,
         [](VM& m) { return latestText(m.eventStatusItemAttentionStartAt5min()); }, "false"},
        {"event_status_item_full_screen", [](VM& m) { m.toggleFullScreenEvent(true); }, true,
         [](VM& m) { return latestText(m.showFullScreenEvent()); }, "true"},
        {"event_status_item_text_scaling", [](VM& m) { m.eventStatusItemTextScalingObserver(1.5); },
         1.5, [](VM& m) { return latestText(m.eventStatusItemTextScaling()); }, "1.5"},
        {"event_status_item_length", [](VM& m) { m.eventStatusItemLengthObserver(30); }, 30,
         [](VM& m) { return latestText(m.eventStatusItemLength()); }, "30"},
        {"event_status_item_detect_notch", [](VM& m) { m.toggleEventStatusItemDetectNotch(true); },
         true, [](VM& m) { return latestText(m.eventStatusItemDetectNotch()); }, "true"},
        {"event_status_item_notch_length", [](VM& m) { m.eventStatusItemNotchLengthObserver(12); },
         12, [](VM& m) { return latestText(m.eventStatusItemNotchLength()); }, "12"},
        {"calendar_scaling", [](VM& m) { m.calendarScalingObserver(1.3); }, 1.3,
         [](VM& m) { return latestText(m.calendarScaling()); }, "1.3"},
        {"week_count", [](VM& m) { m.weekCountObserver(8); }, 8,
         [](VM& m) { return latestText(m.weekCount()); }, "8"},
        {"show_month_outline", [](VM& m) { m.toggleMonthOutline(false); }, false,
         [](VM& m) { return latestText(m.showMonthOutline()); }, "false"},
        {"show_week_numbers", [](VM& m) { m.toggleWeekNumbers(true); }, true,
         [](VM& m) { return latestText(m.showWeekNumbers()); }, "true"},
        {"show_chinese_lunar_calendar", [](VM& m) { m.toggleLunarCalendar(true); }, true,
         [](VM& m) { return latestText(m.showLunarCalendar()); }, "true"},
        {"show_declined_events", [](VM& m) { m.toggleDeclinedEvents(true); }, true,
         [](VM& m) { return latestText(m.showDeclinedEvents()); }, "true"},
        {"preserve_selected_date", [](VM& m) { m.togglePreserveSelectedDate(true); }, true,
         [](VM& m) { return latestText(m.preserveSelectedDate()); }, "true"},
        {"date_hover_option", [](VM& m) { m.toggleDateHoverOption(true); }, true,
         [](VM& m) { return latestText(m.dateHoverOption()); }, "true"},
        {"show_map", [](VM& m) { m.toggleMap(false); }, false,
         [](VM& m) { return latestText(m.showMap()); }, "false"},
        {"show_past_events", [](VM& m) { m.togglePastEvents(false); }, false,
         [](VM& m) { return latestText(m.showPastEvents()); }, "false"},
        {"show_overdue_reminders", [](VM& m) { m.toggleOverdueReminders(false); }, false,
         [](VM& m) { return latestText(m.showOverdueReminders()); }, "false"},
        {"future_events_days", [](VM& m) { m.futureEventsDaysObserver(3); }, 3,
         [](VM& m) { return latestText(m.futureEventsDays()); }, "3"},
        {"show_all_day_events", [](VM& m) { m.toggleAllDayEvents(false); }, false,
         [](VM& m) { return latestText(m.showAllDayEvents()); }, "false"},
        {"show_all_day_details", [](VM& m) { m.toggleAllDayDetails(false); }, false,
         [](VM& m) { return latestText(m.showAllDayDetails()); }, "false"},
        {"show_recurrence_indicator", [](VM& m) { m.toggleRecurrenceIndicator(false); }, false,
         [](VM& m) { return latestText(m.showRecurrenceIndicator()); }, "false"},
        {"force_local_time_zone", [](VM& m) { m.toggleForceLocalTimeZone(true); }, true,
         [](VM& m) { return latestText(m.forceLocalTimeZone()); }, "true"},
        {"show_event_list_summary", [](VM& m) { m.toggleEventListSummary(false); }, false,
         [](VM& m) { return latestText(m.showEventListSummary()); }, "false"},
        {"natural_language_event_input_enabled",
         [](VM& m) { m.toggleNaturalLanguageEventInput(false); }, false,
         [](VM& m) { return latestText(m.naturalLanguageEventInputEnabled()); }, "false"},
        {"natural_language_event_input_language",
         [](VM& m) {
             m.naturalLanguageEventInputLanguageObserver(
                 orvo::core::EventTitleParserLanguage::czech);
         },
         "cs", [](VM& m) { return latestText(m.naturalLanguageEventInputLanguage()); }, "cs"},
        {"transparency_level", [](VM& m) { m.transparencyObserver(4); }, 4,
         [](VM& m) { return latestText(m.popoverMaterial()); }, "4"},
        {"text_scaling", [](VM& m) { m.textScalingObserver(1.25); }, 1.25,
         [](VM& m) { return latestText(m.textScaling()); }, "1.25"},
        {"calendar_text_scaling", [](VM& m) { m.calendarTextScalingObserver(1.1); }, 1.1,
         [](VM& m) { return latestText(m.calendarTextScaling()); }, "1.1"},
        {"event_dots_style",
         [](VM& m) { m.eventDotsStyleObserver(EventDotsStyle::single_highlighted); },
         "single_highlighted", [](VM& m) { return latestText(m.eventDotsStyle()); },
         "single_highlighted"},
        {"calendar_app_view_mode",
         [](VM& m) { m.calendarAppViewModeObserver(CalendarViewMode::week); }, "week",
         [](VM& m) { return latestText(m.calendarAppViewMode()); }, "week"},
        {"default_calendar_app", [](VM& m) { m.defaultCalendarAppObserver(CalendarApp::calendar); },
         "calendar", [](VM& m) { return latestText(m.defaultCalendarApp()); }, "calendar"},
        {"appearance_mode", [](VM& m) { m.appearanceModeObserver(AppearanceMode::dark); }, 2,
         [](VM& m) { return latestText(m.appearanceMode()); }, "2"},
        {"auto_check_for_updates", [](VM& m) { m.toggleAutoCheckForUpdates(false); }, false,
         [](VM& m) { return latestText(m.autoCheckForUpdates()); }, "false"},
        {"orvo.localStore.path", [](VM& m) { m.calendarFolderObserver("/tmp/cal"); }, "/tmp/cal",
         [](VM& m) { return latestText(m.calendarFolder()); }, "/tmp/cal"},
        {"orvo.contacts.folder", [](VM& m) { m.contactsFolderObserver("/tmp/people"); },
         "/tmp/people", [](VM& m) { return latestText(m.contactsFolder()); }, "/tmp/people"},
    };
    SettingsViewModel& vm = model();
    for (const Case& c : cases) {
        c.write(vm);
        const QVariant stored = store.object(QString::fromLatin1(c.key));
        // Both sides are compared as strings, so the numeric type inside the QVariant does not
        // matter; the key is appended to name the failing row.
        EXPECT_EQ(stored.toString(), c.stored.toString()) << c.key;
        EXPECT_EQ(c.read(vm), c.expected) << c.key;
    }
}

// The switch is a request, and the launcher has the last word on its state. The recorded list
// reads false at subscription, true when the request goes out, and false once the launcher reports
// that the login item stayed off.
TEST_F(SettingsViewModelTest, ALoginSwitchGoesToTheAutoLauncherAndFollowsIt) {
    SettingsViewModel& vm = model();
    const auto seen = record(vm.autoLaunch(), [&] {
        vm.toggleAutoLaunch(true);
        // The system refused: the launcher settles back, and the output follows it.
        autoLauncher.loginItem.accept(false);
    });
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    vm.toggleLaunchAgent(true);
    EXPECT_EQ(latest(vm.launchAgent()), true);
}

// Seven enumerated settings get a stored value that matches none of their cases, before the model
// is asked for. Reading must give a defined fallback, for example none for the event dots and
// month for the view mode.
TEST_F(SettingsViewModelTest, StoredValuesThatNameNoCaseReadAsTheFallbacks) {
    // set takes the value first and the key second. With two strings a swapped pair still
    // compiles, and would store the key under the value's name.
    store.set(QStringLiteral("sideways"), QStringLiteral("event_dots_style"));
    store.set(QStringLiteral("Date"), QStringLiteral("status_item_icon_style"));
    store.set(QStringLiteral("glass"), QStringLiteral("status_item_background_style"));
    store.set(QStringLiteral("year"), QStringLiteral("calendar_app_view_mode"));
    store.set(QStringLiteral("de"), QStringLiteral("natural_language_event_input_language"));
    store.set(7, QStringLiteral("appearance_mode"));
    store.set(QStringLiteral("other"), QStringLiteral("default_calendar_app"));
    SettingsViewModel& vm = model();
    EXPECT_EQ(latest(vm.eventDotsStyle()), EventDotsStyle::none);
    EXPECT_EQ(latest(vm.statusItemIconStyle()), StatusItemIconStyle::calendar);
    EXPECT_EQ(latest(vm.statusItemBackgroundStyle()), StatusItemBackgroundStyle::transparent);
    EXPECT_EQ(latest(vm.calendarAppViewMode()), CalendarViewMode::month);
    EXPECT_EQ(latest(vm.naturalLanguageEventInputLanguage()),
              orvo::core::EventTitleParserLanguage::universal);
    EXPECT_EQ(latest(vm.appearanceMode()), AppearanceMode::automatic);
    EXPECT_EQ(latest(vm.defaultCalendarApp()), CalendarApp::calendar);
}

// Whole numbers beyond a bound come back as the nearest bound: 9 as 4, 8 as 5, -3 as 1. A scaling
// that is not a finite number comes back as 1.0, while -1.0 for the status item text gives 1.2,
// the value at the first position of its slider.
TEST_F(SettingsViewModelTest, HandEditedNumbersOutsideTheirRangesReadAsTheNearestSense) {
    // NaN compares unequal to everything, itself included, so the 1.0 expected below proves that
    // it is replaced before it reaches the output.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    store.set(9, QStringLiteral("status_item_date_style"));
    store.set(8, QStringLiteral("transparency_level"));
    store.set(-3, QStringLiteral("first_weekday"));
    store.set(nan, QStringLiteral("text_scaling"));
    store.set(std::numeric_limits<double>::infinity(), QStringLiteral("calendar_scaling"));
    store.set(-1.0, QStringLiteral("status_item_text_scaling"));
    SettingsViewModel& vm = model();
    EXPECT_EQ(latest(vm.statusItemDateStyle()), 4u);
    EXPECT_EQ(latest(vm.popoverMaterial()), 5);
    EXPECT_EQ(latest(vm.firstWeekday()), 1);
    EXPECT_EQ(latest(vm.textScaling()), 1.0);
    EXPECT_EQ(latest(vm.calendarScaling()), 1.0);
    EXPECT_EQ(latest(vm.statusItemTextScaling()), 1.2);
}

// Weekdays run from 1 to 7 here. Stepping back from 1 must give 7, not 0, and stepping on from 7
// must give 1, not 8; the last step, 1 to 2, is the ordinary case. The observers take no argument,
// so each step starts from the day then in the store.
TEST_F(SettingsViewModelTest, TheFirstWeekdayWrapsAroundTheWeek) {
    SettingsViewModel& vm = model();
    store.firstWeekday.set(1);
    vm.firstWeekdayPrevObserver();
    EXPECT_EQ(store.firstWeekday.value(), 7);
    vm.firstWeekdayNextObserver();
    EXPECT_EQ(store.firstWeekday.value(), 1);
    vm.firstWeekdayNextObserver();
    EXPECT_EQ(store.firstWeekday.value(), 2);
}

// Toggling looks the day up in the list: an absent day goes to the end, a present one is taken
// out. From {0, 6}, adding 3 gives {0, 6, 3}, so new days keep the order in which they were added
// and the list is not sorted.
TEST_F(SettingsViewModelTest, AHighlightedWeekdayIsAppendedOrRemovedEverywhere) {
    SettingsViewModel& vm = model();
    vm.toggleHighlightedWeekday(3);
    EXPECT_EQ(store.highlightedWeekdays.value(), (QList<int>{0, 6, 3}));
    vm.toggleHighlightedWeekday(0);
    EXPECT_EQ(store.highlightedWeekdays.value(), (QList<int>{6, 3}));
    // Removing just the first 5 would leave {2, 5}, and the day would still be in the list after
    // being switched off.
    store.highlightedWeekdays.set({5, 2, 5});
    vm.toggleHighlightedWeekday(5);
    EXPECT_EQ(store.highlightedWeekdays.value(), (QList<int>{2}));
}

// The chips are rotated so that the first weekday leads. The preference counts Sunday as 1 and the
// chip's index counts it as 0, so a first weekday of 2 puts index 1, Monday, in front and index 0,
// Sunday, at the back.
TEST_F(SettingsViewModelTest, ChipsStartOnTheFirstWeekdayAndFollowItsChanges) {
    SettingsViewModel& vm = model();
    store.firstWeekday.set(2);
    const auto monday = latest(vm.highlightedWeekdaysOptions());
    ASSERT_TRUE(monday);
    ASSERT_EQ(monday->size(), 7u);
    EXPECT_EQ(monday->front(), (WeekDay{QStringLiteral("M"), false, 1}));
    EXPECT_EQ(monday->back(), (WeekDay{QStringLiteral("S"), true, 0}));
    EXPECT_TRUE(monday->at(5).isHighlighted); // Saturday

    // One toggle must give one new list: the list on subscribing and the one after it make two.
    // Index 1 is the front chip here because the week starts on Monday.
    const auto seen =
        record(vm.highlightedWeekdaysOptions(), [&] { vm.toggleHighlightedWeekday(1); });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen.back().front().isHighlighted);
}

// A range of 0 hours does not read as zero: it stands for half an hour. 1 takes the singular, 6
// the plural.
TEST_F(SettingsViewModelTest, RangeLabelsWriteTheDurationInFull) {
    SettingsViewModel& vm = model();
    struct Case {
        int hours;
        const char* label;
    };
    for (const Case& c : {Case{0, "in 30 minutes"}, Case{1, "in 1 hour"}, Case{6, "in 6 hours"}}) {
        vm.eventStatusItemCheckRangeObserver(c.hours);
        EXPECT_EQ(latest(vm.eventStatusItemCheckRangeLabel()), QString::fromUtf8(c.label))
            << c.hours;
    }
    // Days have no such special case, so 0 stays 0 and takes the plural.
    vm.futureEventsDaysObserver(0);
    EXPECT_EQ(latest(vm.futureEventsStepperLabel()), QStringLiteral("in 0 days"));
}

// Replacing the calendar while both streams are open must make each emit again, without a new
// subscription. record watches a single stream, so the two are collected by hand here. The short
// sample goes from 1/15/26 to 15.01.26, which shows that the new locale is used.
TEST_F(SettingsViewModelTest, ANewCalendarRewritesTheSamplesAndLabels) {
    SettingsViewModel& vm = model();
    std::vector<QString> firstSamples;
    std::vector<QString> labels;
    auto samples = vm.dateFormatOptions().subscribe(
        [&](const auto& options) { firstSamples.push_back(options.front().title); });
    auto ranges = vm.eventStatusItemCheckRangeLabel().subscribe(
        [&](const QString& label) { labels.push_back(label); });
    dateProvider->change(orvo::test::calendarIn("de_DE"));
    EXPECT_EQ(firstSamples, (std::vector<QString>{"1/15/26", "15.01.26"}));
    ASSERT_EQ(labels.size(), 2u);
    // Two labels could be the same text sent twice, so they must also differ; the German wording
    // itself is left open.
    EXPECT_NE(labels.front(), labels.back());
}

// The samples stand in the order short, medium, long, full, and Custom closes the list. A style
// whose sample repeats is left out, so en_US gives 4 + 1 = 5 options and a locale with one
// repeated sample gives 4.
TEST_F(SettingsViewModelTest, DateFormatOptionsListEachSampleOnceThenCustom) {
    const auto options = SettingsViewModel::makeDateFormatOptions(orvo::test::calendarIn("en_US"),
                                                                  orvo::test::fixedNow);
    ASSERT_EQ(options.size(), 5u);
    EXPECT_EQ(options.front(), (SettingsViewModel::DateFormatOption{DateStyle::short_, "1/15/26"}));
    EXPECT_EQ(options.back().style, DateStyle::none);
    EXPECT_EQ(options.back().title, QStringLiteral("Custom"));
    // Where the medium and the long style print alike, one option fewer comes before Custom.
    for (const char* locale : {"bgc_IN", "bho_IN"}) {
        const auto alike = SettingsViewModel::makeDateFormatOptions(orvo::test::calendarIn(locale),
                                                                    orvo::test::fixedNow);
        ASSERT_EQ(alike.size(), 4u) << locale;
        // medium stays and long is dropped, so the first of two equal samples keeps its place and
        // full moves up to position 2.
        EXPECT_EQ(alike[1].style, DateStyle::medium) << locale;
        EXPECT_EQ(alike[2].style, DateStyle::full) << locale;
    }
}

// With no handler found for notion, the choice is missing from the options and the stored
// preference itself is rewritten to calendar, not merely read as such.
TEST_F(SettingsViewModelTest, TheCalendarAppFallsBackWhenTheChosenOneIsNotInstalled) {
    store.defaultCalendarApp.set(QStringLiteral("notion"));
    SettingsViewModel& vm = model();
    ASSERT_EQ(vm.calendarAppOptions().size(), 1u);
    EXPECT_EQ(vm.calendarAppOptions().front().id, CalendarApp::calendar);
    EXPECT_EQ(store.defaultCalendarApp.value(), QStringLiteral("calendar"));
}

TEST_F(SettingsViewModelTest, AnInstalledCronHandlerIsOfferedAndKept) {
    // The handler has to be in place before model() is called, as a stored choice without one is
    // replaced; see the test above.
    workspace.cronHandler = QStringLiteral("cron-app.desktop");
    store.defaultCalendarApp.set(QStringLiteral("notion"));
    SettingsViewModel& vm = model();
    ASSERT_EQ(vm.calendarAppOptions().size(), 2u);
    EXPECT_EQ(vm.calendarAppOptions().back().name, QStringLiteral("cron-app"));
    EXPECT_EQ(store.defaultCalendarApp.value(), QStringLiteral("notion"));
}

// The output has to be fed by the store and not by the model's own toggles alone: this write
// bypasses toggleMap and still has to arrive.
TEST_F(SettingsViewModelTest, AChangeWrittenElsewhereReachesTheOutput) {
    SettingsViewModel& vm = model();
    const auto seen = record(vm.showMap(), [&] {
        // Straight to the key, as another preferences object or a reload would write it.
        store.set(false, QStringLiteral("show_map"));
    });
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// The same object is seen through two interfaces. Writing through MainViewSettings must reach a
// subscriber that holds CalendarSettings.
TEST_F(SettingsViewModelTest, ToggleFromTheMainViewReachesTheGridsStream) {
    // Set explicitly so that turning it on is a real change, whatever the default.
    store.showWeekNumbers.set(false);
    SettingsViewModel& vm = model();
    const CalendarSettings& grid = vm;
    const auto seen = record(grid.showWeekNumbers(), [&] {
        MainViewSettings& main = vm;
        main.toggleWeekNumbers(true);
    });
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(store.showWeekNumbers.value());
}

// Three calls after the initial false yield two more values, since a repeated true is swallowed.
// Subscribers can therefore treat each later value as a change.
TEST_F(SettingsViewModelTest, PresenceStartsHiddenAndReportsOnlyChanges) {
    SettingsViewModel& vm = model();
    const auto seen = record(vm.isPresented(), [&] {
        vm.toggleIsPresented(true);
        vm.toggleIsPresented(true);
        vm.toggleIsPresented(false);
    });
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(SettingsViewModelTest, OptionListsNameTheLanguagesAndViewsInTheCalendarsLanguage) {
    SettingsViewModel& vm = model();
    QStringList languages;
    for (const auto& option : vm.eventTitleParserLanguageOptions())
        languages << option.title;
    EXPECT_EQ(languages, (QStringList{"English", "Czech", "Portuguese", "Universal"}));
    QStringList modes;
    for (const auto& option : vm.calendarAppViewModeOptions())
        modes << option.title;
    EXPECT_EQ(modes, (QStringList{"month", "week", "day"}));
}

// The pattern is passed in, so nothing has to be stored first. A refused pattern gives a visible
// marker instead of an empty text.
TEST_F(SettingsViewModelTest, ACustomPatternIcuRefusesPreviewsAsQuestionMarks) {
    SettingsViewModel& vm = model();
    EXPECT_EQ(vm.customFormatPreview(QStringLiteral("yyyy")), QStringLiteral("2026"));
    EXPECT_EQ(vm.customFormatPreview(QStringLiteral("tt")), QStringLiteral("???"));
}

} // namespace

namespace {

// Works without the fixture: the preferences live in memory and are written after the settings
// object is built, so reading 8 and true shows that the object follows them and does not copy them
// at the start. Declaring preferences first also means they are destroyed after the object that
// was built on them.
TEST(TestSettingsViewModel, ServesTheScreensInterfacesOverTheTestsPreferences) {
    LocalStorageProvider preferences{std::make_shared<orvo::platform::InMemoryUserDefaults>()};
    orvo::test::TestSettingsViewModel settings{preferences};
    const CalendarSettings& grid = settings;
    const NextEventSettings& nextEvent = settings;
    preferences.weekCount.set(8);
    preferences.showFullScreenEvent.set(true);
    EXPECT_EQ(grid.weekCount() | rx::lastValue(), 8);
    EXPECT_EQ(nextEvent.showFullScreenEvent() | rx::lastValue(), true);
    // Nothing stored and no defaults registered: the fallback of every enumeration.
    EXPECT_EQ(grid.eventDotsStyle() | rx::lastValue(), EventDotsStyle::none);
}

} // namespace
