/*
 * Drives the settings window and its two pages as a user would, by clicking tabs, switches and
 * steppers and moving sliders, and checks what lands in the preferences and what the widgets then
 * show. Changes also run the other way: a test writes a preference or calls the model, and the row
 * has to follow. The window tests create windows over one shared model and one set of window
 * preferences, which is how a second window can recall the first one's pane. The page tests skip
 * the window, so build() has to run before a row or slider is looked up.
 */
#include "tests/Tivani/Settings/SettingsFixture.h"

#include "Tivani/Settings/AppearanceSettingsModel.h"
#include "Tivani/Settings/AppearanceSettingsView.h"
#include "Tivani/Settings/CalendarStoreAccessControl.h"
#include "Tivani/Settings/GeneralSettingsView.h"
#include "Tivani/Settings/SettingsSliderRow.h"
#include "Tivani/Settings/SettingsStepper.h"
#include "Tivani/Settings/SettingsWindowController.h"
#include "Tivani/Settings/WeekdayChips.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"

#include "OrvoKit/Settings/OrvoRowLabel.h"
#include "OrvoKit/Settings/OrvoSettingsTabButton.h"
#include "OrvoKit/Settings/OrvoSettingsTabsController.h"
#include "OrvoKit/Settings/OrvoSettingsWindowController.h"
#include "OrvoKit/Settings/OrvoToggle.h"
#include "OrvoKit/Settings/OrvoToggleRow.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/rx/BehaviorRelay.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvo::app;
namespace kit = orvo::kit;
using orvo::platform::calendarstore::AuthorizationStatus;
using orvo::platform::calendarstore::CalendarStore;
using orvo::platform::calendarstore::EntityType;

namespace {

struct SettingsWindowTest : ::testing::Test, orvo::test::SettingsFixture {
    // Separate from the fixture's store: the window keeps the pane used last in here, so it
    // survives a window being destroyed and made again within a test.
    orvo::test::InMemoryPreferences kitPreferences;
    int introductions = 0;

    // Each window gets the same model() and kitPreferences. The action captures this, so a window
    // must not outlive the test object.
    std::unique_ptr<SettingsWindowController> makeWindow() {
        GeneralSettingsActions actions;
        actions.onReviewIntroduction = [this] { ++introductions; };
        return std::make_unique<SettingsWindowController>(model(), kitPreferences,
                                                          std::move(actions));
    }
};

// general works as the default request: with nothing remembered it opens general, but once another
// tab was used it gives way to that one. The first window is destroyed at the end of its block, so
// the second learns about appearance from what was saved.
TEST_F(SettingsWindowTest, AskingForGeneralOpensThePaneUsedLast) {
    {
        auto window = makeWindow();
        window->open(SettingsTab::general);
        EXPECT_EQ(window->selectedTab(), SettingsTab::general);
        window->kitWindow().tabs()->tabButton(1)->click();
        window->window()->close();
    }
    auto window = makeWindow();
    window->open(SettingsTab::general);
    EXPECT_EQ(window->selectedTab(), SettingsTab::appearance);
    // An explicit pane wins over the one remembered, and is remembered in turn.
    window->open(SettingsTab::general, false);
    // Moves to general first, so that appearance at the end comes from the explicit request and
    // not from the pane left open.
    window->kitWindow().tabs()->tabButton(0)->click();
    window->open(SettingsTab::appearance);
    EXPECT_EQ(window->selectedTab(), SettingsTab::appearance);
    EXPECT_EQ(kitPreferences.value(QStringLiteral("orvo.settings.lastPane")).toString(),
              QStringLiteral("appearance"));
}

TEST_F(SettingsWindowTest, ARememberedPaneThisWindowLacksOpensGeneral) {
    kitPreferences.setValue(QStringLiteral("orvo.settings.lastPane"), QStringLiteral("accounts"));
    auto window = makeWindow();
    window->open(SettingsTab::general);
    EXPECT_EQ(window->selectedTab(), SettingsTab::general);
}

// false is the state on subscribing, with the window made but not shown. The second open finds the
// window already on screen and must add no second true; closing then gives the last false.
TEST_F(SettingsWindowTest, TheModelKnowsWhileTheWindowIsOnScreen) {
    auto window = makeWindow();
    std::vector<bool> presented;
    auto subscription = model().isPresented().subscribe([&](bool on) { presented.push_back(on); });
    window->open(SettingsTab::general);
    window->open(SettingsTab::appearance);
    window->window()->close();
    EXPECT_EQ(presented, (std::vector<bool>{false, true, false}));
}

TEST_F(SettingsWindowTest, EscapeClosesTheWindow) {
    auto window = makeWindow();
    window->open(SettingsTab::general);
    // Window shortcuts in Qt fire only in the active window, so the window is activated by hand
    // before the key is sent.
    QApplication::setActiveWindow(window->window());
    ASSERT_TRUE(window->window()->isVisible());
    QTest::keyClick(window->window(), Qt::Key_Escape);
    EXPECT_FALSE(window->window()->isVisible());
}

TEST_F(SettingsWindowTest, BecomingActiveReadsTheLoginItemBack) {
    auto window = makeWindow();
    window->open(SettingsTab::appearance);
    // Counted after open, so that syncs made while opening are left out and the activation event
    // has to account for exactly one.
    const int before = autoLauncher.syncs;
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window->window(), &activate);
    EXPECT_EQ(autoLauncher.syncs, before + 1);
}

// reviewIntroduction reaches the action handed over in makeWindow, which raises introductions.
// When the call returns, the window has to be hidden and the action has to have run once.
TEST_F(SettingsWindowTest, TheIntroductionComesAfterTheWindowHasClosed) {
    auto window = makeWindow();
    window->open(SettingsTab::general);
    window->generalModel().reviewIntroduction();
    EXPECT_FALSE(window->window()->isVisible());
    EXPECT_EQ(introductions, 1);
}

struct GeneralPageTest : SettingsWindowTest {
    std::unique_ptr<GeneralSettingsModel> general;
    std::unique_ptr<GeneralSettingsView> page;

    void build(CalendarAccessControl* access = nullptr,
               std::function<bool()> canRelaunch = nullptr) {
        GeneralSettingsActions actions;
        actions.calendarAccess = access;
        actions.canRelaunch = std::move(canRelaunch);
        general = std::make_unique<GeneralSettingsModel>(model(), std::move(actions));
        page = std::make_unique<GeneralSettingsView>(*general, kitPreferences);
        page->resize(520, 640);
        // isVisible is true only when the ancestors are shown too, so without this the checks for
        // visible rows would fail.
        page->show();
    }
    // Finds a row by the title the user reads and gives null if the page has none, which the tests
    // use to show that a row does not exist.
    kit::OrvoRowWithControl* row(const char* title) const {
        return page->row(QString::fromUtf8(title));
    }
};

// The cases build on each other and must keep their order: a change stays in force for the ones
// after it. The format row has an empty change because the date is already off from the case
// before, and turning the date on shows the custom field enabled because the style is still 0.
TEST_F(GeneralPageTest, RowsAppearAndGreyOutWithTheSwitchesTheyDependOn) {
    build();
    struct Case {
        const char* rule;
        std::function<void()> change;
        const char* row;
        bool visible;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"icon on", [&] { store.statusItemIconEnabled.set(true); }, "Icon style", true, true},
        {"icon off", [&] { store.statusItemIconEnabled.set(false); }, "Icon style", false, true},
        {"date off greys the lunar date", [&] { store.statusItemDateEnabled.set(false); },
         "Show lunar date", true, false},
        {"date off greys the format", [] {}, "Date format", true, false},
        {"a sample style hides the custom field", [&] { store.statusItemDateStyle.set(2); },
         "Custom format", false, false},
        {"custom shows it, greyed with the date off", [&] { store.statusItemDateStyle.set(0); },
         "Custom format", true, false},
        {"date on", [&] { store.statusItemDateEnabled.set(true); }, "Custom format", true, true},
        {"all-day off greys the details", [&] { store.showAllDayEvents.set(false); },
         "Show all-day events details", true, false},
        {"the language stays usable", [&] { store.naturalLanguageEventInputEnabled.set(false); },
         "Language", true, true},
    };
    for (const Case& c : cases) {
        c.change();
        auto* found = row(c.row);
        ASSERT_NE(found, nullptr) << c.rule;
        EXPECT_EQ(found->isVisible(), c.visible) << c.rule;
        // A hidden row takes its card cell with it: no empty gap between two lines.
        EXPECT_EQ(found->parentWidget()->isVisible(), c.visible) << c.rule;
        EXPECT_EQ(found->isEnabled(), c.enabled) << c.rule;
    }
    // Null means that the page has no such row at all, unlike the hidden rows above, where row()
    // still finds a widget.
    EXPECT_EQ(row("Open on mouse hover"), nullptr);
    // One calendar application: nothing to choose.
    EXPECT_EQ(row("Default calendar app"), nullptr);
}

// Where no service manager can reopen the application, its switch says so and cannot be
// turned on; where one runs, the switch is there as usual.
TEST_F(GeneralPageTest, RelaunchingSaysWhenThisSessionCannotDoIt) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running);
        build(nullptr, [running] { return running; });
        kit::OrvoRowWithControl* relaunch = row("Relaunch automatically");
        ASSERT_NE(relaunch, nullptr);
        EXPECT_EQ(relaunch->isEnabled(), running);
        EXPECT_EQ(
            relaunch->label()->subtitleLabel()->text().contains(QStringLiteral("Unavailable")),
            !running);
    }
}

// Bounds are set through the preference and not by clicking, so the buttons must react to stored
// values. Each case ends with one step down from its upper bound, which must re-enable the up
// button: visible weeks goes from 10 to 9 and the event range from 1440 to 1439. The checks after
// the loop read those leftovers.
TEST_F(GeneralPageTest, StepperButtonsStopAtTheirBounds) {
    build();
    struct Case {
        const char* row;
        std::function<void(int)> store;
        int lowest;
        int highest;
    };
    const std::vector<Case> cases = {
        {"Look for events", [&](int v) { this->store.eventStatusItemCheckRange.set(v); }, 0, 1440},
        {"Show future events", [&](int v) { this->store.futureEventsDays.set(v); }, 0, 31},
        {"Visible weeks", [&](int v) { this->store.weekCount.set(v); }, 6, 10},
    };
    for (const Case& c : cases) {
        auto* stepper = row(c.row)->findChild<SettingsStepper*>();
        ASSERT_NE(stepper, nullptr) << c.row;
        c.store(c.lowest);
        EXPECT_FALSE(stepper->down()->isEnabled()) << c.row;
        EXPECT_TRUE(stepper->up()->isEnabled()) << c.row;
        c.store(c.highest);
        EXPECT_FALSE(stepper->up()->isEnabled()) << c.row;
        stepper->down()->click();
        EXPECT_TRUE(stepper->up()->isEnabled()) << c.row;
    }
    EXPECT_EQ(store.weekCount.value(), 9);
    EXPECT_EQ(row("Look for events")->findChild<SettingsStepper*>()->label()->text(),
              QStringLiteral("in 1,439 hours"));
}

TEST_F(GeneralPageTest, ASwitchWritesItsPreferenceAndFollowsChangesMadeElsewhere) {
    build();
    // The cast is unchecked, so the row with this title has to be an OrvoToggleRow.
    auto* weekNumbers = static_cast<kit::OrvoToggleRow*>(row("Show week numbers"));
    weekNumbers->toggle()->click();
    EXPECT_TRUE(store.showWeekNumbers.value());
    model().toggleWeekNumbers(false);
    EXPECT_FALSE(weekNumbers->isOn());
}

// Starts from the highlighted days {0, 6} with Sunday in front. Clicking the front chip removes 0
// and leaves {6}; the later button then moves the first weekday on by one, so index 1 comes to the
// front. The front chip is fetched again after each click, so the test holds whether the widgets
// are reused or replaced.
TEST_F(GeneralPageTest, ClickingAChipAsksTheModelAndFollowsItsList) {
    build();
    auto* chips = row("Highlighted days")->findChild<WeekdayChips*>();
    ASSERT_NE(chips, nullptr);
    ASSERT_EQ(chips->chips().size(), 7u);
    EXPECT_TRUE(chips->chips().front()->chip().isHighlighted); // Sunday
    chips->chips().front()->click();
    EXPECT_EQ(store.highlightedWeekdays.value(), (QList<int>{6}));
    EXPECT_FALSE(chips->chips().front()->chip().isHighlighted);
    chips->later()->click();
    EXPECT_EQ(chips->chips().front()->chip().index, 1);
}

TEST_F(GeneralPageTest, TheCustomFieldShowsWhatTheItemWillShow) {
    store.statusItemDateStyle.set(0);
    build();
    EXPECT_EQ(page->customFormatField()->placeholderText(), QStringLiteral("E d MMM yyyy"));
    QTest::keyClicks(page->customFormatField(), QStringLiteral("X"));
    EXPECT_EQ(store.statusItemDateFormat.value(), QStringLiteral("E d MMM yyyyX"));
    page->customFormatField()->setText(QStringLiteral("tt"));
    // setText does not emit textEdited, which Qt reserves for edits by the user, so the signal is
    // sent by hand. The typed X above needs no such help.
    Q_EMIT page->customFormatField()->textEdited(QStringLiteral("tt"));
    EXPECT_EQ(page->customFormatPreview()->text(), QStringLiteral("???"));
}

// A store in the folder, its answers kept at `consentPath` inside it.
orvo::platform::calendarstore::CalendarStoreOptions storeIn(const QTemporaryDir& folder,
                                                            const char* consentPath) {
    // The paths lie inside the temporary folder, which QTemporaryDir deletes on destruction, so
    // the folder has to be declared before the store that uses it.
    orvo::platform::calendarstore::CalendarStoreOptions options;
    options.rootPath = folder.filePath(QStringLiteral("calendars"));
    options.consentPath = folder.filePath(QString::fromLatin1(consentPath));
    options.indexPath = folder.filePath(QStringLiteral("index"));
    options.watchForChanges = false;
    return options;
}

// One button serves both directions: Allow takes events from undecided to full access, and its
// text turns to Revoke, which leads to denied and not back to undecided. Reminders are checked to
// show that the two kinds are decided separately.
TEST_F(GeneralPageTest, AllowAndRevokeChangeTheStoresAccess) {
    QTemporaryDir folder;
    const auto options = storeIn(folder, "consent.json");
    CalendarStore calendarStore(options);
    CalendarStoreAccessControl access(calendarStore);
    build(&access);

    auto* events = row("Events");
    ASSERT_NE(events, nullptr);
    auto* button = events->findChild<QPushButton*>();
    EXPECT_EQ(events->label()->subtitleLabel()->text(), QStringLiteral("Not decided yet"));
    EXPECT_EQ(button->text(), QStringLiteral("Allow"));
    button->click();
    EXPECT_EQ(calendarStore.authorizationStatus(EntityType::event),
              AuthorizationStatus::fullAccess);
    EXPECT_EQ(button->text(), QStringLiteral("Revoke"));
    button->click();
    EXPECT_EQ(calendarStore.authorizationStatus(EntityType::event), AuthorizationStatus::denied);
    EXPECT_EQ(calendarStore.authorizationStatus(EntityType::reminder),
              AuthorizationStatus::notDetermined);
    EXPECT_EQ(row("Calendar folder")->label()->subtitleLabel()->text(), options.rootPath);
}

// A decision that cannot be kept says so on its row, with the store's reason.
TEST_F(GeneralPageTest, AnAllowThatCannotBeKeptSaysWhyOnItsRow) {
    QTemporaryDir folder;
    // A plain file takes the name of the folder that should hold consent.json, so the answer
    // cannot be written. Unlike removed write permission, this also stops a root user.
    QFile blocker(folder.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    CalendarStore calendarStore(storeIn(folder, "blocked/consent.json"));
    CalendarStoreAccessControl access(calendarStore);
    build(&access);

    auto* events = row("Events");
    ASSERT_NE(events, nullptr);
    events->findChild<QPushButton*>()->click();
    EXPECT_EQ(calendarStore.authorizationStatus(EntityType::event),
              AuthorizationStatus::notDetermined);
    const QString subtitle = events->label()->subtitleLabel()->text();
    EXPECT_TRUE(subtitle.startsWith(QStringLiteral("Not decided yet"))) << subtitle.toStdString();
    EXPECT_TRUE(subtitle.contains(QStringLiteral("consent.json"))) << subtitle.toStdString();
    // The reason contains a path, so the label must show it literally and not interpret it as rich
    // text.
    EXPECT_EQ(events->label()->subtitleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(events->findChild<QPushButton*>()->text(), QStringLiteral("Allow"));
}

TEST_F(GeneralPageTest, AChosenFolderIsStoredAndSaysWhenItApplies) {
    build();
    // Answers at once in place of a user picking a folder; the two text arguments are not needed.
    page->chooseFolder = [](const QString&, const QString&) { return QStringLiteral("/srv/cal"); };
    row("Calendar folder")->findChild<QPushButton*>()->click();
    EXPECT_EQ(store.localStorePath.value(), QStringLiteral("/srv/cal"));
    EXPECT_EQ(row("Calendar folder")->label()->subtitleLabel()->text(),
              QStringLiteral("/srv/cal (from the next start)"));
}

struct AppearancePageTest : SettingsWindowTest {
    std::unique_ptr<AppearanceSettingsModel> appearance;
    std::unique_ptr<AppearanceSettingsView> page;
    // Starts as true, so the notch rows show unless a test says otherwise; a test can change it
    // before or after build().
    orvo::platform::rx::BehaviorRelay<bool> screenHasNotch{true};

    void build() {
        appearance = std::make_unique<AppearanceSettingsModel>(model());
        page = std::make_unique<AppearanceSettingsView>(*appearance, kitPreferences,
                                                        screenHasNotch.asObservable());
        page->resize(520, 620);
        page->show();
    }
    // Rows can share a title, such as Text size, so nth picks among the matches, counted from 0.
    // The result is null when there are not that many.
    SettingsSliderRow* slider(const char* title, int nth = 0) const {
        int seen = 0;
        // seen is raised only for a matching title, because && skips its right side otherwise.
        // With nth = 1, the first match raises seen to 1 and the second is returned.
        for (auto* row : page->findChildren<SettingsSliderRow*>())
            if (row->label()->titleLabel()->text() == QString::fromUtf8(title) && seen++ == nth)
                return row;
        return nullptr;
    }
};

// Width positions lie 3.33 apart, from 10 to 30, while the width is stored as a whole number:
// position 1 is 13.33 and is stored as 13, and position 6 is 30.
TEST_F(AppearancePageTest, SlidersStoreTheValuesOfTheirPositions) {
    build();
    slider("Width")->moveToTick(1);
    EXPECT_EQ(store.eventStatusItemLength.value(), 13);
    slider("Width")->moveToTick(6);
    EXPECT_EQ(store.eventStatusItemLength.value(), 30);
    slider("Transparency")->moveToTick(4);
    EXPECT_EQ(store.transparencyLevel.value(), 4);
    slider("Text size", 1)->moveToTick(0);
    EXPECT_EQ(store.statusItemTextScaling.value(), 1.2);
}

TEST_F(AppearancePageTest, AStoredValueBetweenPositionsStandsAtItsPlace) {
    build();
    // The default width, 18, lies between 16.67 and 20.
    EXPECT_EQ(slider("Width")->slider()->value(), 144);
    store.transparencyLevel.set(1);
    EXPECT_EQ(slider("Transparency")->slider()->value(), SettingsSliderRow::unitsPerTick);
}

TEST_F(AppearancePageTest, TheNotchWidthWorksOnlyWithTheNotchSwitchOn) {
    build();
    QLabel* title = page->notchLengthRow()->label()->titleLabel();
    // Taken from the disabled colour group, to compare with the active colour once the switch is
    // on: a row can change its enabled state without looking any different.
    const QColor greyed = title->palette().color(QPalette::Disabled, QPalette::WindowText);
    EXPECT_FALSE(page->notchLengthRow()->isEnabled());
    EXPECT_TRUE(page->notchLengthRow()->isVisible());
    model().toggleEventStatusItemDetectNotch(true);
    EXPECT_TRUE(page->notchLengthRow()->isEnabled());
    // The title looked the same either way in the light look.
    EXPECT_NE(title->palette().color(QPalette::Active, QPalette::WindowText), greyed);
}

// The width beside a camera housing is offered only while a screen has one: never on a
// screen that reports none, as Linux screens do.
TEST_F(AppearancePageTest, TheNotchRowsShowOnlyWhileAScreenHasANotch) {
    // false before build() tests the first layout, and true afterwards tests that the open page
    // reacts without being rebuilt.
    screenHasNotch.accept(false);
    build();
    EXPECT_FALSE(page->detectNotchRow()->isVisible());
    EXPECT_FALSE(page->notchLengthRow()->isVisible());
    screenHasNotch.accept(true);
    EXPECT_TRUE(page->detectNotchRow()->isVisible());
    EXPECT_TRUE(page->notchLengthRow()->isVisible());
}

} // namespace
