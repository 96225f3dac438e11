/*
 * Tests the main view model without any widgets, by pushing into its observers and reading its
 * streams. The fixture owns the fakes and subjects and passes them to each model it makes, so a
 * table test can replace the model for every case while the fakes keep what earlier cases left in
 * them. Such tables therefore reset the clock, settings or logs they depend on before acting.
 * Streams are read either through their latest value or through a Recorder, which also shows how
 * often they emitted. Agenda windows open through the scheduler, so those checks advance it first.
 */
#include "Tivani/Main/MainViewModel.h"

#include "Tivani/Settings/MainViewSettings.h"

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/LastValue.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/TestScheduler.h"
#include "tests/Tivani/Main/MainViewFakes.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace orvo::app;
using orvo::platform::Calendar;
using orvo::platform::CalendarComponent;
using orvo::platform::Date;
using orvo::platform::DateComponents;
using orvo::test::gregorian;
using orvo::test::wallTime;
namespace rx = orvo::platform::rx;
using Key = Keyboard::Key;
using Arrow = Keyboard::Key::Arrow;

namespace {

const Calendar lisbon = gregorian("Europe/Lisbon", "en_US");

// Collects what a stream emits from the moment of subscribing, including a replayed value. The
// callback holds the address of this object, so a Recorder must not be copied or moved.
template <typename T>
struct Recorder {
    // Declared before the subscription because a replaying stream emits while subscribing, and the
    // vector has to exist by then.
    std::vector<T> values;
    rx::Disposable subscription;
    explicit Recorder(const rx::Observable<T>& stream)
        : subscription(stream.subscribe([this](const T& value) { values.push_back(value); })) {}
};

class MainViewModelTest : public ::testing::Test {
public:
    // Saturday 31 January 2026, 10:20:45.
    Date today = wallTime(lisbon, 2026, 1, 31, 10, 20, 45);
    orvo::test::FakeObservableDateProvider dates{lisbon, today};
    orvo::test::FakeMainViewSettings settings;
    orvo::test::CountingLaunchServices launchServices;
    rx::BehaviorSubject<bool> appActive{true};
    rx::BehaviorSubject<bool> pendingInvites{false};
    rx::PublishSubject<rx::Unit> wake;
    std::shared_ptr<rx::TestScheduler> scheduler = std::make_shared<rx::TestScheduler>();
    std::vector<std::pair<Date, QString>> agendaOpenings;
    // Must stay the last member: its initialiser calls make, which reads the fakes and subjects
    // above.
    std::unique_ptr<MainViewModel> model = make();

    // The model gets pointers and streams that belong to this fixture. Making another model gives
    // a fresh selection, pin and search state, but settings, clock and logs carry over.
    std::unique_ptr<MainViewModel> make() {
        MainViewModel::Dependencies dependencies;
        dependencies.dateProvider = &dates;
        dependencies.settings = &settings;
        dependencies.isAppActive = appActive.asObservable();
        dependencies.hasPendingInvites = pendingInvites.asObservable();
        dependencies.didWake = wake.asObservable();
        dependencies.launchServices = &launchServices;
        dependencies.openAgendaWindow = [this](Date date, const QString& mode) {
            agendaOpenings.emplace_back(date, mode);
        };
        dependencies.mainScheduler = scheduler;
        return std::make_unique<MainViewModel>(std::move(dependencies));
    }

    Date selected() const { return *(model->selectedDate | rx::lastValue()); }
    // The default time is that of today, so day(2026, 2, 1) means the same time on another date.
    // That suits the arrow steps, which keep the time of day.
    Date day(int year, int month, int dayOfMonth, int hour = 10, int minute = 20,
             int second = 45) const {
        return wallTime(lisbon, year, month, dayOfMonth, hour, minute, second);
    }
    // Goes straight to navigation and skips handleLocalShortcut, which decides whether a key gets
    // that far.
    void press(const Key& key) { model->navigationObserver.onNext(key); }
};

Key arrow(Arrow direction) { return Key::arrow(direction); }

// Each recorder must hold exactly one value: the start gives no duplicate, and a later subscriber
// still receives the current day.
TEST_F(MainViewModelTest, StartsOnTodayOnceAndReplaysIt) {
    Recorder<Date> first(model->selectedDate);
    Recorder<Date> late(model->selectedDate);
    EXPECT_EQ(first.values, std::vector<Date>{today});
    EXPECT_EQ(late.values, std::vector<Date>{today});
    EXPECT_EQ(model->showInvites | rx::lastValue(), false);
}

// Each case runs its acts in order on a new model that starts on 31 January at 10:20:45, then
// compares the selection exactly, time of day included.
TEST_F(MainViewModelTest, SelectionFollowsButtonsKeysAndRefreshes) {
    using Act = std::function<void(MainViewModelTest&)>;
    // Wraps a list of keys as one act, so that key presses can be mixed with clicks and other
    // events in a case.
    const auto keys = [](std::vector<Key> pressed) {
        return Act([pressed](MainViewModelTest& t) {
            for (const Key& key : pressed)
                t.press(key);
        });
    };
    struct Case {
        const char* name;
        bool preserveSelectedDate;
        std::vector<Act> acts;
        Date expected;
    };
    const Key right = arrow(Arrow::right);
    const Date clicked = day(2026, 3, 10, 9, 0, 0);
    // Month steps are cut to the length of the target month: 31 January plus one month is 28
    // February, while a month back is 31 December. A click replaces both the day and the time that
    // later steps start from, so Left after a click on 10 March at 09:00 gives 9 March at 09:00.
    // Keeping the day applies to closing alone; midnight and waking return to today regardless.
    const Case cases[] = {
        {"Right on 31 January", false, {keys({right})}, day(2026, 2, 1)},
        {"Down is a week on", false, {keys({arrow(Arrow::down)})}, day(2026, 2, 7)},
        {"Up is a week back", false, {keys({arrow(Arrow::up)})}, day(2026, 1, 24)},
        {"Ctrl+Right adds a calendar month", false, {keys({Key::command(right)})},
         day(2026, 2, 28)},
        {"Ctrl+Up is a month back", false, {keys({Key::command(arrow(Arrow::up))})},
         day(2025, 12, 31)},
        {"Ctrl+Shift+Left is a year back", false,
         {keys({Key::command(Key::shift(arrow(Arrow::left)))})}, day(2025, 1, 31)},
        {"Ctrl+Shift+Down is a year on", false,
         {keys({Key::command(Key::shift(arrow(Arrow::down)))})}, day(2027, 1, 31)},
        {"next-month button", false, {[](auto& t) { t.model->nextMonthObserver.onNext({}); }},
         day(2026, 2, 28)},
        {"previous-month button", false,
         {[](auto& t) { t.model->prevMonthObserver.onNext({}); }}, day(2025, 12, 31)},
        {"Shift+Right and Alt+Right step nothing", false,
         {keys({Key::shift(right), Key::option(right)})}, day(2026, 1, 31)},
        {"arrows after a click step from the clicked day", false,
         {keys({Key::command(right), Key::command(right)}),
          [clicked](auto& t) { t.model->selectDateObserver.onNext(clicked); },
          keys({arrow(Arrow::left)})},
         day(2026, 3, 9, 9, 0, 0)},
        {"Backspace returns to today", false, {keys({right, right, right, Key::backspace()})},
         day(2026, 1, 31)},
        {"reset returns to today", false,
         {keys({right, right, right}), [](auto& t) { t.model->resetObserver.onNext({}); }},
         day(2026, 1, 31)},
        {"closing returns to today", false,
         {keys({right}), [](auto& t) { t.model->viewDidDisappearObserver.onNext({}); }},
         day(2026, 1, 31)},
        {"closing keeps the day when asked to", true,
         {keys({right}), [](auto& t) { t.model->viewDidDisappearObserver.onNext({}); }},
         day(2026, 2, 1)},
        {"midnight returns to the new today even when the day is kept", true,
         {keys({right, right}),
          [](auto& t) {
              // The clock has to move before the announcement, because the model asks for the new
              // today when it hears of it. The two steps had selected 2 February, so 1 February at
              // 00:00:01 can only come from the clock.
              t.dates.setNow(t.day(2026, 2, 1, 0, 0, 1));
              t.dates.announce();
          }},
         day(2026, 2, 1, 0, 0, 1)},
        {"waking returns to today", true,
         {keys({right}), [](auto& t) { t.wake.onNext({}); }}, day(2026, 1, 31)},
    };
    for (const Case& c : cases) {
        settings.preserve.onNext(c.preserveSelectedDate);
        // The midnight case leaves the clock on 1 February, and without this the waking case after
        // it would start from there.
        dates.setNow(today);
        model = make();
        for (const Act& act : c.acts)
            act(*this);
        EXPECT_EQ(selected(), c.expected) << c.name;
    }
}

TEST_F(MainViewModelTest, SameDayIsSuppressedUnlessTheZoneChanged) {
    Recorder<Date> seen(model->selectedDate);
    // 23:00 falls on the same day as 10:20:45, so nothing is emitted.
    model->selectDateObserver.onNext(day(2026, 1, 31, 23, 0, 0));
    EXPECT_EQ(seen.values.size(), 1u) << "another time of the same day";

    // The calendar is swapped without an announcement. Noon in Lisbon is 13:00 in Madrid, still 31
    // January, so the second emission is due to the zone and not to a new day.
    dates.setCalendar(lisbon.withTimeZone(*orvo::platform::TimeZone::fromIdentifier(
        QStringLiteral("Europe/Madrid"))));
    model->selectDateObserver.onNext(day(2026, 1, 31, 12, 0, 0));
    ASSERT_EQ(seen.values.size(), 2u) << "the zone changed";
    EXPECT_EQ(seen.values.back(), day(2026, 1, 31, 12, 0, 0));
}

TEST_F(MainViewModelTest, InvitationsHideOnEveryReason) {
    using Act = std::function<void(MainViewModelTest&)>;
    struct Case {
        const char* name;
        Act act;
    };
    const Case cases[] = {
        {"a new day", [](auto& t) { t.press(arrow(Arrow::right)); }},
        {"Escape", [](auto& t) { t.press(Key::escape()); }},
        {"Backspace", [](auto& t) { t.press(Key::backspace()); }},
        {"closing", [](auto& t) { t.model->viewDidDisappearObserver.onNext({}); }},
        {"no invitation left", [](auto& t) { t.pendingInvites.onNext(false); }},
        {"reset", [](auto& t) { t.model->resetObserver.onNext({}); }},
    };
    for (const Case& c : cases) {
        // Set again for every case, since one of them turns the pending invitations off. All cases
        // share one model, so each must start with the invitations showing.
        pendingInvites.onNext(true);
        model->showInvitesObserver.onNext(true);
        ASSERT_EQ(model->showInvites | rx::lastValue(), true);
        c.act(*this);
        EXPECT_EQ(model->showInvites | rx::lastValue(), false) << c.name;
    }
    // Counterpart to the loop: Shift+Left steps nothing, so the invitations stay.
    model->showInvitesObserver.onNext(true);
    press(Key::shift(arrow(Arrow::left)));
    EXPECT_EQ(model->showInvites | rx::lastValue(), true) << "a key that selects nothing";
}

// Follows one search from typing to closing. The suggestion appears once the field is shown, has
// the focus and contains a date, and accepting it selects the day and takes the date words out of
// the text.
TEST_F(MainViewModelTest, SearchSuggestsAndAcceptsADate) {
    Recorder<bool> suggestionVisible(model->isSearchInputSuggestionVisible);
    model->showSearchInputObserver.onNext({});
    model->searchInputFocusObserver.onNext(true);
    model->searchInputTextObserver.onNext(QStringLiteral("lunch march 2027"));

    // The outer optional says whether the stream has a value at all, the inner one whether there
    // is a suggestion, hence the dereference before the check.
    const auto suggestion = *(model->searchInputSuggestion | rx::lastValue());
    ASSERT_TRUE(suggestion.has_value());
    EXPECT_EQ(*(model->searchInputSuggestionText | rx::lastValue()),
              std::optional<QString>(QStringLiteral("March 31, 2027")));
    // The suggestion turned visible once; showing the field and giving it the focus added no
    // emissions of their own.
    EXPECT_EQ(suggestionVisible.values, (std::vector<bool>{false, true}));

    EXPECT_TRUE(model->handleLocalShortcut(Key::enter()));
    // Compared by day, since the time of day of an accepted suggestion is not what matters here.
    EXPECT_TRUE(lisbon.isDateInSameDay(selected(), day(2027, 3, 31)));
    EXPECT_EQ(*(model->searchInputText | rx::lastValue()), QStringLiteral("lunch"));

    // Hiding the search also clears its text and its suggestion, so the next search starts empty.
    model->hideSearchInputObserver.onNext({});
    EXPECT_EQ(*(model->searchInputText | rx::lastValue()), QString());
    EXPECT_EQ(*(model->searchInputSuggestion | rx::lastValue()), std::nullopt);
    EXPECT_EQ(suggestionVisible.values.back(), false);
}

// Without a suggestion, accepting neither emits a day nor alters what was typed.
TEST_F(MainViewModelTest, AcceptingWithoutASuggestionDoesNothing) {
    Recorder<Date> seen(model->selectedDate);
    model->showSearchInputObserver.onNext({});
    model->searchInputTextObserver.onNext(QStringLiteral("nothing here"));
    model->acceptSearchInputSuggestionObserver.onNext({});
    EXPECT_EQ(seen.values.size(), 1u);
    EXPECT_EQ(*(model->searchInputText | rx::lastValue()), QStringLiteral("nothing here"));
}

// The steps lead to 30 January, back to the 31st and on to 1 February. The last one leaves the
// button visible and emits nothing, so there are three values for four days.
TEST_F(MainViewModelTest, CreateButtonShowsFromTodayOn) {
    Recorder<bool> visible(model->isCreateButtonVisible);
    press(arrow(Arrow::left));
    press(arrow(Arrow::right));
    press(arrow(Arrow::right));
    EXPECT_EQ(visible.values, (std::vector<bool>{true, false, true}));
}

// The flag in a request is true only while the popover is not pinned. The first request finds it
// unpinned, the second pinned by the toggle, and the third pinned because the settings window is
// reported as shown.
TEST_F(MainViewModelTest, PinAndSettingsRequests) {
    Recorder<bool> pinned(model->pinnedObservable);
    Recorder<MainViewModel::SettingsRequest> requests(model->openSettings);

    model->openSettingsObserver.onNext(SettingsTab::calendars);
    model->togglePinObserver.onNext({});
    model->openSettingsObserver.onNext(SettingsTab::about);
    model->togglePinObserver.onNext({});
    settings.presented.onNext(true);
    model->openSettingsObserver.onNext(SettingsTab::general);

    // The start and two toggles give false, true, false, and reporting the settings window as
    // shown adds the last true. The requests themselves pin nothing.
    EXPECT_EQ(pinned.values, (std::vector<bool>{false, true, false, true}));
    const std::vector<MainViewModel::SettingsRequest> expected{
        {SettingsTab::calendars, true}, {SettingsTab::about, false}, {SettingsTab::general, false}};
    EXPECT_EQ(requests.values, expected);
    // Each request asks for the window again, even when it is already reported as shown. The fake
    // only logs this, so the test controls when presented changes.
    EXPECT_EQ(settings.presentedToggles, (std::vector<bool>{true, true, true}));
}

TEST_F(MainViewModelTest, CreateMenuOffersQuickRemindersOnlyToday) {
    using Kind = MainViewModel::CreateMenuItem::Kind;
    const auto kinds = [this] {
        std::vector<Kind> result;
        for (const auto& item : model->createMenuItems())
            result.push_back(item.kind);
        return result;
    };
    // Taken while today is selected, before any key changes what the menu offers.
    const auto items = model->createMenuItems();
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::newEvent, Kind::separator, Kind::quickReminder,
                                          Kind::quickReminder, Kind::quickReminder,
                                          Kind::quickReminder, Kind::quickReminder}));
    EXPECT_EQ(items[2].title, QStringLiteral("Remind in 5 minutes"));
    EXPECT_EQ(items[6].title, QStringLiteral("Remind tomorrow"));
    // Index 5 is the fourth quick reminder, the one an hour ahead.
    EXPECT_EQ(items[5].offset.hour, 1);

    press(arrow(Arrow::right));
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::newEvent, Kind::newReminder}));
    // The first Left only returns to today; the second reaches 30 January, so the plain reminder
    // entry is checked on both sides of today.
    press(arrow(Arrow::left));
    press(arrow(Arrow::left));
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::newEvent, Kind::newReminder}));
}

// Covers the start offered for a new event or for a reminder without an offset. Today it is the
// next full hour, and on another day 08:00.
TEST_F(MainViewModelTest, ProposedStartsOfNewItems) {
    const Calendar berlin = gregorian("Europe/Berlin");
    struct Case {
        const char* name;
        Calendar calendar;
        Date now;
        int daysAhead;
        Date expected;
    };
    // The next hour is always later than now, so 10:00 sharp gives 11:00 and not 10:00. At 23:30
    // it passes into the next day, to 00:00 on 1 February.
    const Case cases[] = {
        {"10:20 today", lisbon, day(2026, 1, 31, 10, 20, 0), 0, day(2026, 1, 31, 11, 0, 0)},
        {"10:00 sharp today", lisbon, day(2026, 1, 31, 10, 0, 0), 0, day(2026, 1, 31, 11, 0, 0)},
        {"23:30 today", lisbon, day(2026, 1, 31, 23, 30, 0), 0, day(2026, 2, 1, 0, 0, 0)},
        {"another day", lisbon, day(2026, 1, 31, 23, 30, 0), 1, day(2026, 2, 1, 8, 0, 0)},
        // 02:00 does not exist in Berlin that night: the next hour is 03:00 summer time.
        {"across the spring gap", berlin, wallTime(berlin, 2026, 3, 29, 1, 30), 0,
         wallTime(berlin, 2026, 3, 29, 3, 0)},
    };
    for (const Case& c : cases) {
        // Calendar and clock are set before the model is made, so that its first selection is
        // already the today of this case.
        dates.setCalendar(c.calendar);
        dates.setNow(c.now);
        model = make();
        for (int i = 0; i < c.daysAhead; ++i)
            press(arrow(Arrow::right));
        EXPECT_EQ(model->dateForNewEvent(), c.expected) << c.name;
        EXPECT_EQ(model->dateForNewReminder(std::nullopt), c.expected) << c.name;
    }
}

// The seconds are dropped before the hour is added: 10:20:45 becomes 10:20:00 and then 11:20:00.
TEST_F(MainViewModelTest, QuickReminderIsThisMinutePlusItsOffset) {
    DateComponents hour;
    hour.hour = 1;
    EXPECT_EQ(model->dateForNewReminder(hour), day(2026, 1, 31, 11, 20, 0));
}

// Another month gives its first day at 00:00, while the current month gives this very moment and
// not 1 January.
TEST_F(MainViewModelTest, MonthPickerSelectsNowOrTheFirstDay) {
    model->select(2026, 5);
    EXPECT_EQ(selected(), wallTime(lisbon, 2026, 5, 1));
    model->select(2026, 1);
    EXPECT_EQ(selected(), today);
}

// Each case prepares a state, sends one key and then checks every effect in the list, so an effect
// that was not expected fails as well as one that is missing.
TEST_F(MainViewModelTest, LocalKeys) {
    struct State {
        bool searchVisible = false;
        bool invitesShown = false;
        QString searchText;
    };
    struct Case {
        const char* name;
        State state;
        Key key;
        bool handled;
        // Names the one effect the key should have; an empty text means none. The checks compare
        // against these exact words, so a misspelt one would expect nothing to happen.
        const char* effect;
    };
    const Key right = arrow(Arrow::right);
    // The Ctrl shortcuts are listed with the search open as well as closed, because they work in
    // both. With the search open, arrows, Backspace and Alt+W are left unhandled for the text
    // field. Shift added to Ctrl+Q or Ctrl+F makes it a different, unused key. Escape is handled
    // only when it has a search or invitations to close.
    const Case cases[] = {
        {"Ctrl+Q quits", {}, Key::command(Key::character(u'q')), true, "quit"},
        {"Ctrl+Q quits from the search", {true}, Key::command(Key::character(u'q')), true, "quit"},
        {"Ctrl+Shift+Q is not Ctrl+Q", {}, Key::command(Key::shift(Key::character(u'q'))), false,
         ""},
        {"Ctrl+, opens settings", {true}, Key::command(Key::character(u',')), true, "settings"},
        {"Ctrl+P pins", {}, Key::command(Key::character(u'p')), true, "pin"},
        {"Ctrl+F opens the search", {}, Key::command(Key::character(u'f')), true, "search"},
        {"Ctrl+Shift+F is nothing", {}, Key::command(Key::shift(Key::character(u'f'))), false,
         ""},
        {"arrows stay in the search", {true}, right, false, ""},
        {"Backspace stays in the search", {true}, Key::backspace(), false, ""},
        {"Alt+W stays in the search", {true}, Key::option(Key::character(u'w')), false, ""},
        {"Return without a suggestion", {true, false, "nothing"}, Key::enter(), false, ""},
        {"Escape closes the search", {true}, Key::escape(), true, "search hidden"},
        {"Right steps the day", {}, right, true, "navigation"},
        {"Ctrl+Shift+Up steps the day", {}, Key::command(Key::shift(arrow(Arrow::up))), true,
         "navigation"},
        {"Backspace steps the day", {}, Key::backspace(), true, "navigation"},
        {"Escape without invitations", {}, Key::escape(), false, ""},
        {"Escape with invitations", {false, true}, Key::escape(), true, "navigation"},
        {"Return opens the agenda at the day", {}, Key::enter(), true, "agenda day"},
        {"Alt+W flips week numbers", {}, Key::option(Key::character(u'w')), true, "week numbers"},
        {"Alt+D flips declined events", {}, Key::option(Key::character(u'd')), true, "declined"},
        {"Shift+Right is nothing", {}, Key::shift(right), false, ""},
        {"a plain letter is nothing", {}, Key::character(u'x'), false, ""},
    };
    for (const Case& c : cases) {
        model = make();
        // The new model does not clear the fakes, so their logs are emptied by hand. The settings
        // keep their values: after the Alt+W case week numbers are on, and another such case
        // further down would have to expect false.
        launchServices.terminations = 0;
        settings.weekNumberToggles.clear();
        settings.declinedToggles.clear();
        agendaOpenings.clear();
        if (c.state.searchVisible)
            model->showSearchInputObserver.onNext({});
        if (c.state.invitesShown)
            model->showInvitesObserver.onNext(true);
        model->searchInputTextObserver.onNext(c.state.searchText);
        // Subscribed after the state is prepared, so requests and navigation count only what the
        // key caused. The pin and search streams replay their current value, which is why back()
        // is valid even when the key changes nothing.
        Recorder<Key> navigation(model->navigation);
        Recorder<MainViewModel::SettingsRequest> requests(model->openSettings);
        Recorder<bool> pinned(model->pinnedObservable);
        Recorder<bool> searchVisible(model->isSearchInputVisible);

        EXPECT_EQ(model->handleLocalShortcut(c.key), c.handled) << c.name;
        // Opening the agenda is queued on the scheduler, so without this step the Return case
        // would find no opening.
        scheduler->advanceBy(std::chrono::milliseconds(1));

        const std::string effect = c.effect;
        EXPECT_EQ(launchServices.terminations, effect == "quit" ? 1 : 0) << c.name;
        EXPECT_EQ(requests.values.size(), effect == "settings" ? 1u : 0u) << c.name;
        EXPECT_EQ(pinned.values.back(), effect == "pin") << c.name;
        EXPECT_EQ(navigation.values.size(), effect == "navigation" ? 1u : 0u) << c.name;
        EXPECT_EQ(searchVisible.values.back(),
                  (c.state.searchVisible && effect != "search hidden") || effect == "search")
            << c.name;
        EXPECT_EQ(agendaOpenings.size(), effect == "agenda day" ? 1u : 0u) << c.name;
        EXPECT_EQ(settings.weekNumberToggles,
                  effect == "week numbers" ? std::vector<bool>{true} : std::vector<bool>{})
            << c.name;
        // Declined events start switched on, so the toggle asks for false, whereas week numbers
        // start off and ask for true.
        EXPECT_EQ(settings.declinedToggles,
                  effect == "declined" ? std::vector<bool>{false} : std::vector<bool>{})
            << c.name;
    }
}

// The second press must see the result of the first: from on, the presses ask for off and then on
// again.
TEST_F(MainViewModelTest, AltWTwiceTurnsWeekNumbersBackOn) {
    settings.weekNumbers.onNext(true);
    model->handleLocalShortcut(Key::option(Key::character(u'w')));
    model->handleLocalShortcut(Key::option(Key::character(u'w')));
    EXPECT_EQ(settings.weekNumberToggles, (std::vector<bool>{false, true}));
}

TEST_F(MainViewModelTest, DeepLinksSelectTheirDayAndAskForThePopover) {
    struct Case {
        const char* url;
        std::optional<Date> expected; // none: the selection stays
        int popovers;
    };
    const Date november = wallTime(lisbon, 2025, 11, 20);
    // A date that does not exist, such as 30 February, is refused and not rolled over into March.
    // The number after inicio counts seconds since 1970 and falls on 20 November 2025 at 10:00. An
    // evento link without it keeps the selection but still asks for the popover, and another
    // scheme or an unknown host does nothing.
    const Case cases[] = {
        {"orvocalendar://date/2025-11-20", november, 1},
        {"orvocalendar://date/meeting/march%202027", wallTime(lisbon, 2027, 3, 31), 1},
        {"orvocalendar://date/gibberish", std::nullopt, 0},
        {"orvocalendar://other/2025-11-20", std::nullopt, 0},
        {"orvocalendar://dia/2025-11-20", november, 1},
        {"orvocalendar://dia/2025-02-30", std::nullopt, 0},
        {"orvocalendar://hoje", std::nullopt, 1},
        {"orvocalendar://evento/abc?inicio=1763632800", wallTime(lisbon, 2025, 11, 20, 10), 1},
        {"orvocalendar://evento/abc", std::nullopt, 1},
        {"https://dia/2025-11-20", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        model = make();
        // Moves off today first, so that a link which returns to today can be told from one that
        // leaves the selection alone.
        press(arrow(Arrow::right));
        const Date before = selected();
        Recorder<rx::Unit> popovers(model->showMainPopover);
        model->deeplinkObserver.onNext(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(static_cast<int>(popovers.values.size()), c.popovers) << c.url;
        if (c.expected)
            EXPECT_TRUE(lisbon.isDateInSameDay(selected(), *c.expected)) << c.url;
        else if (QString::fromLatin1(c.url).contains(QLatin1String("hoje")))
            EXPECT_EQ(selected(), today) << c.url;
        else
            EXPECT_EQ(selected(), before) << c.url;
    }
}

// The link ends in a valid date and has the same form as the accepted one with text before the
// date, so its length of 331 characters is what gets it dropped.
TEST_F(MainViewModelTest, AnOverlongDeepLinkIsDropped) {
    Recorder<rx::Unit> popovers(model->showMainPopover);
    model->deeplinkObserver.onNext(
        QUrl(QStringLiteral("orvocalendar://date/") + QString(300, u'a') +
             QStringLiteral("/2025-11-20")));
    EXPECT_TRUE(popovers.values.empty());
}

// The general request opens the selected day in the mode from the settings, here week. A request
// for a given day opens in day mode whatever the settings say.
TEST_F(MainViewModelTest, AgendaWindowOpensAfterTheRequest) {
    settings.mode.onNext(CalendarViewMode::week);
    press(arrow(Arrow::right));
    model->openCalendarObserver.onNext({});
    EXPECT_TRUE(agendaOpenings.empty()) << "not inside the emission";
    scheduler->advanceBy(std::chrono::milliseconds(1));
    model->openCalendarDateObserver.onNext(day(2026, 3, 3));
    scheduler->advanceBy(std::chrono::milliseconds(1));
    const std::vector<std::pair<Date, QString>> expected{
        {day(2026, 2, 1), QStringLiteral("week")}, {day(2026, 3, 3), QStringLiteral("day")}};
    EXPECT_EQ(agendaOpenings, expected);
}

TEST_F(MainViewModelTest, ModifiersClearWhenClosingOrLeavingTheApplication) {
    model->keyboardModifiersObserver.onNext(Qt::AltModifier);
    model->viewDidDisappearObserver.onNext({});
    EXPECT_EQ(*(model->keyboardModifiers | rx::lastValue()), Qt::KeyboardModifiers());
    // Set again because closing has just cleared it; the second half checks that losing the
    // application's focus clears it too, without the popover closing.
    model->keyboardModifiersObserver.onNext(Qt::AltModifier);
    appActive.onNext(false);
    EXPECT_EQ(*(model->keyboardModifiers | rx::lastValue()), Qt::KeyboardModifiers());
}

} // namespace
