/*
 * Runs the main view controller against fake services and recording hooks, driving it through tray
 * clicks, key events, links, named actions and menu entries. Requests for other windows land in
 * vectors of the fixture, where the tests compare them with expected values. The popover
 * environment is global, so SetUp replaces it before the first controller is made and TearDown
 * restores it after the last popover has closed. Delayed work waits for the test scheduler to be
 * advanced, while queued Qt work waits for processEvents. Two tests fill in Services and Hooks by
 * hand because they need a list area of their own.
 */
#include "Tivani/Main/MainViewController.h"

#include "Tivani/Controls/ImageButton.h"
#include "Tivani/Controls/SearchSuggestionView.h"
#include "Tivani/Controls/TitleButton.h"
#include "Tivani/Controls/TrackedMenu.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Popover/PopoverWindow.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "platform/rx/LastValue.h"
#include "platform/rx/TestScheduler.h"
#include "platform/statusitems/StatusItem.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/Tivani/Main/MainViewFakes.h"
#include "tests/fakes/FakeWorkspace.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::test::gregorian;
using orvo::test::wallTime;
namespace rx = orvo::platform::rx;
using namespace std::chrono_literals;

namespace {

// A tray item that only remembers what it was told; tests click it by emitting its signals.
class FakeStatusItem final : public orvo::platform::StatusItem {
public:
    QImage image;
    bool visible = false;
    void setImage(const QImage& value) override { image = value; }
    void setToolTip(const QString&) override {}
    void setVisible(bool value) override { visible = value; }
    bool isVisible() const override { return visible; }
};

// The date provider hands out this same calendar, so expected wall times do not depend on the
// machine's zone, and month titles come out in English.
const Calendar lisbon = gregorian("Europe/Lisbon", "en_US");

class MainViewControllerTest : public ::testing::Test {
public:
    // The environment has to be in place before make, since the controller may open popovers from
    // then on. Its cursor lies at (-500, -500), outside the visible frame, so the pointer of the
    // machine running the test plays no part.
    void SetUp() override {
        Popover::setEnvironment({
            .now = [this] { return clock_; },
            .visibleFrameAt = [](QPointF) { return QRectF(0, 30, 1920, 1050); },
            .cursor = [] { return QPointF(-500, -500); },
            .hasCompositor = [] { return true; },
        });
        controller = make();
    }

    // The order matters: popovers close while their controller still exists, then the controller
    // goes, then one turn of the event loop runs what both have queued. Restoring the environment
    // comes last because its clock reads a member of this fixture, which is about to be destroyed.
    void TearDown() override {
        closeEverything();
        controller.reset();
        QApplication::processEvents();
        Popover::setEnvironment(Popover::systemEnvironment());
    }

    // A pinned popover is permanent, so each open one is made transient before closeAll runs. The
    // turn of the event loop at the end lets the controller release its popover, which happens
    // after the close and not during it.
    static void closeEverything() {
        for (const auto& popover : Popover::openPopovers())
            popover->setBehavior(Popover::Behavior::transient);
        Popover::closeAll();
        QApplication::processEvents();
    }

    // Hands the controller pointers to members of this fixture, so those members must outlive it.
    // In "controller = make()" the new controller is built before the old one is destroyed, which
    // is why tests with an open popover call closeEverything first. Passing false leaves
    // makeStatusItem empty, and the controller then works without a tray.
    std::unique_ptr<MainViewController> make(bool withTray = true) {
        MainViewController::Services services;
        services.dateProvider = &dates;
        services.settings = &settings;
        services.launchServices = &launchServices;
        services.isAppActive = appActive.asObservable();
        services.didWake = wake.asObservable();
        services.deeplink = links.asObservable();
        // Read on each call, so a test can change the screen after the controller exists.
        services.screenFrame = [this] { return screen; };
        if (withTray)
            services.makeStatusItem = [this](const QString& id) {
                auto item = std::make_unique<FakeStatusItem>();
                // Ownership passes to the caller with the returned pointer; the map keeps a plain
                // pointer for the tests to look at. A second controller overwrites the entries, so
                // they point to the newest items.
                items[id] = item.get();
                return item;
            };
        // Both roles share one scheduler, so a single advanceBy moves immediate and timed work
        // together.
        services.mainScheduler = scheduler;
        services.timeScheduler = scheduler;
        // The pointer is copied here, so a test that wants a workspace must set the member before
        // it calls make.
        services.workspace = workspace;
        MainViewController::Hooks hooks;
        hooks.showAgendaWindow = [this](bool quickEntry, std::optional<Date> date,
                                        std::optional<QString> mode) {
            agenda.push_back({quickEntry, date, mode});
        };
        hooks.openEventEditor = [this](Date start, std::optional<QString>) {
            eventEditors.push_back(start);
        };
        hooks.openReminderEditor = [this](Date due) { reminderEditors.push_back(due); };
        hooks.showSettings = [this](SettingsTab tab, bool present) {
            settingsShown.emplace_back(tab, present);
        };
        // Size and height are read when the controller asks for its areas, so a change to gridSize
        // or listHeight needs a new controller to take effect.
        hooks.makeAreas = [this](const MainViewController::AreaInputs&) {
            MainViewController::Areas areas;
            areas.grid = new QLabel(QStringLiteral("grid"));
            areas.grid->setFixedSize(gridSize);
            areas.list = new QLabel(QStringLiteral("list"));
            areas.list->setMinimumHeight(listHeight);
            return areas;
        };
        return std::make_unique<MainViewController>(std::move(services), std::move(hooks));
    }

    FakeStatusItem& mainItem() { return *items.at(QStringLiteral("main_status_item")); }
    // The point is the middle of the top edge, one pixel above the visible frame that starts at y
    // 30. The turn of the event loop completes whatever the click has queued before the caller
    // looks at the result.
    void leftClick() {
        Q_EMIT mainItem().leftClick(QPoint(960, 29));
        QApplication::processEvents();
    }
    // lastValue gives an optional, and dereferencing it relies on the stream replaying the current
    // day to a new subscriber.
    Date selected() { return *(controller->mainViewModel().selectedDate | rx::lastValue()); }

    // The arguments of one showAgendaWindow call. The optionals are kept as they came, so a test
    // can tell a request without a day from one for today.
    struct AgendaRequest {
        bool quickEntry;
        std::optional<Date> date;
        std::optional<QString> mode;
    };

    // The last day of a month, so one step right crosses into February and one month on has to be
    // cut to the 28th. The 45 seconds show whether a result keeps the time of day or is rounded to
    // a minute or an hour. It must be declared before dates, which is initialised from it.
    Date today = wallTime(lisbon, 2026, 1, 31, 10, 20, 45);
    orvo::test::FakeObservableDateProvider dates{lisbon, today};
    orvo::test::FakeMainViewSettings settings;
    orvo::test::CountingLaunchServices launchServices;
    rx::BehaviorSubject<bool> appActive{true};
    rx::PublishSubject<rx::Unit> wake;
    rx::PublishSubject<QUrl> links;
    std::shared_ptr<rx::TestScheduler> scheduler = std::make_shared<rx::TestScheduler>();
    QRect screen{0, 30, 1920, 1050};
    QSize gridSize{280, 200};
    int listHeight = 40;
    std::map<QString, FakeStatusItem*> items;
    std::vector<AgendaRequest> agenda;
    std::vector<Date> eventEditors;
    std::vector<Date> reminderEditors;
    std::vector<std::pair<SettingsTab, bool>> settingsShown;
    std::chrono::steady_clock::time_point clock_{std::chrono::hours(1)};
    WorkspaceServiceProviding* workspace = nullptr;
    // Declared last so that it is destroyed first, before the fakes and subjects it points to.
    std::unique_ptr<MainViewController> controller;
};

// Records the agenda windows the workspace is asked to show.
class AgendaWorkspace : public orvo::test::FakeWorkspace {
public:
    std::vector<std::pair<Date, AgendaMode>> shown;
    void showAgendaWindow(Date date, AgendaMode mode) override { shown.emplace_back(date, mode); }
};

// at throws for an id that was not asked for, so this also requires all three items to exist from
// the start, two of them hidden.
TEST_F(MainViewControllerTest, OnlyTheDateItemShowsAtStart) {
    EXPECT_TRUE(items.at(QStringLiteral("main_status_item"))->visible);
    EXPECT_FALSE(items.at(QStringLiteral("event_status_item"))->visible);
    EXPECT_FALSE(items.at(QStringLiteral("reminder_status_item"))->visible);
}

TEST_F(MainViewControllerTest, ClicksOpenCloseAndReopenThePopover) {
    leftClick();
    auto first = controller->popover();
    ASSERT_TRUE(first && first->isOpen());
    EXPECT_EQ(controller->view()->window(), static_cast<QWidget*>(first->window()));
    // Gives up the test's own hold on the popover, which could otherwise keep it alive past the
    // release checked below.
    first.reset();

    leftClick();
    EXPECT_TRUE(Popover::openPopovers().empty()) << "a second click closes it";
    QApplication::processEvents();
    EXPECT_EQ(controller->popover(), nullptr) << "released on the next turn";

    leftClick();
    ASSERT_TRUE(controller->popover());
    EXPECT_TRUE(controller->popover()->isOpen()) << "a third click opens a new one";
}

// No event loop turn runs between the click and the check, so the behaviour must change on the
// popover that is already open, inside the click itself.
TEST_F(MainViewControllerTest, PinningSwitchesTheOpenPopoverAtOnce) {
    leftClick();
    controller->button(QStringLiteral("pin"))->click();
    EXPECT_EQ(controller->popover()->behavior(), Popover::Behavior::permanent);
    EXPECT_TRUE(controller->button(QStringLiteral("pin"))->isChecked());
    controller->button(QStringLiteral("pin"))->click();
    EXPECT_EQ(controller->popover()->behavior(), Popover::Behavior::transient);
}

// The next button moves from 31 January to 28 February, so a return to today is a visible change.
// It depends on the settings fake starting with preserveSelectedDate off.
TEST_F(MainViewControllerTest, ClosingThePopoverReturnsToTodayAndClosesTheSearch) {
    leftClick();
    controller->button(QStringLiteral("next"))->click();
    controller->mainViewModel().showSearchInputObserver.onNext({});
    ASSERT_FALSE(controller->searchInput()->isHidden());
    leftClick();
    EXPECT_EQ(selected(), today);
    // isHidden asks about the field's own state. isVisible would be false here merely because the
    // window around the field has closed, and so would prove nothing.
    EXPECT_TRUE(controller->searchInput()->isHidden());
}

TEST_F(MainViewControllerTest, HeaderGapFollowsTheSearchField) {
    leftClick();
    // Finds the header as the grandparent of the title label, so putting another widget between
    // the two would make this measure the wrong layout.
    const auto gapBelowHeader = [this] {
        QWidget* header = controller->titleLabel()->parentWidget()->parentWidget();
        return header->layout()->contentsMargins().bottom();
    };
    EXPECT_EQ(gapBelowHeader(), 0);
    EXPECT_TRUE(controller->searchContainer()->isHidden()) << "no room for a hidden field";
    controller->mainViewModel().showSearchInputObserver.onNext({});
    EXPECT_EQ(gapBelowHeader(), 4);
    EXPECT_FALSE(controller->searchContainer()->isHidden());
}

TEST_F(MainViewControllerTest, ContentStaysBelowTheScreenHeight) {
    screen = QRect(0, 0, 1024, 400);
    listHeight = 2000;
    // The controller from SetUp has already read the old listHeight. A list of 2000 pixels on a
    // screen of 400 must end up in a view of at most 370, which is 30 less than the screen.
    controller = make();
    leftClick();
    EXPECT_EQ(controller->view()->maximumHeight(), 370);
    EXPECT_LE(controller->view()->height(), 370);
}

TEST_F(MainViewControllerTest, KeysInThePopoverMoveTheDayAndAreSwallowed) {
    leftClick();
    QWidget* target = controller->view();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(target, &right);
    // A key event starts out accepted and the default widget handler ignores it, so an event still
    // accepted shows that the controller took it.
    EXPECT_TRUE(right.isAccepted());
    EXPECT_EQ(selected(), wallTime(lisbon, 2026, 2, 1, 10, 20, 45));
    // The month is added to 1 February, where the first key left the selection, giving 1 March
    // with the time of day unchanged.
    QKeyEvent later(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
    QApplication::sendEvent(target, &later);
    EXPECT_EQ(selected(), wallTime(lisbon, 2026, 3, 1, 10, 20, 45));
}

// Links that arrive before the controller is ready are held, and a later one replaces an earlier
// one. After 100 ms of scheduler time the held link is applied: the 21st wins over the 20th and
// the popover opens.
TEST_F(MainViewControllerTest, AnEarlyLinkWaitsForTheDateItemToSettle) {
    links.onNext(QUrl(QStringLiteral("orvocalendar://dia/2025-11-20")));
    links.onNext(QUrl(QStringLiteral("orvocalendar://dia/2025-11-21")));
    EXPECT_EQ(selected(), today);
    EXPECT_FALSE(controller->isReadyForDeepLinks());
    scheduler->advanceBy(100ms);
    QApplication::processEvents();
    ASSERT_TRUE(controller->isReadyForDeepLinks());
    EXPECT_EQ(selected(), wallTime(lisbon, 2025, 11, 21)) << "only the last early link counts";
    ASSERT_TRUE(controller->popover());
    EXPECT_TRUE(controller->popover()->isOpen());

    // Once ready, a link is applied during the emission, so the selection can be read without
    // advancing the scheduler.
    links.onNext(QUrl(QStringLiteral("orvocalendar://dia/2025-11-20")));
    EXPECT_EQ(selected(), wallTime(lisbon, 2025, 11, 20));
    EXPECT_EQ(Popover::openPopovers().size(), 1u) << "a showing popover is not opened again";
}

// With no date item to wait for, the link acts at once: nothing advances the scheduler here. The
// request carries the start of the day, 20 November at 00:00.
TEST_F(MainViewControllerTest, WithoutATrayALinkOpensTheAgendaAtItsDay) {
    closeEverything();
    controller = make(false);
    links.onNext(QUrl(QStringLiteral("orvocalendar://dia/2025-11-20")));
    ASSERT_EQ(agenda.size(), 1u);
    EXPECT_EQ(agenda[0].date, wallTime(lisbon, 2025, 11, 20));
}

TEST_F(MainViewControllerTest, TheSelectedDayOpensInTheAgendaWindowThroughTheWorkspace) {
    AgendaWorkspace desktop;
    workspace = &desktop;
    closeEverything();
    controller = make();
    leftClick();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(controller->view(), &right);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(controller->view(), &enter);
    EXPECT_TRUE(desktop.shown.empty()) << "the window opens after the key that asked for it";
    // Advancing by zero runs the work that is already due. Until then the opening is only queued,
    // so it cannot happen inside the handling of the key.
    scheduler->advanceBy(0ms);
    const std::vector<std::pair<Date, AgendaMode>> expected{
        {wallTime(lisbon, 2026, 2, 1, 10, 20, 45), AgendaMode::day}};
    EXPECT_EQ(desktop.shown, expected);
    // When a workspace is present the request goes to it and the showAgendaWindow hook stays
    // unused.
    EXPECT_TRUE(agenda.empty());
}

TEST_F(MainViewControllerTest, NamedActions) {
    EXPECT_TRUE(controller->perform(QStringLiteral("quickEntry")));
    EXPECT_TRUE(controller->perform(QStringLiteral("openAgendaWindow")));
    ASSERT_EQ(agenda.size(), 2u);
    EXPECT_TRUE(agenda[0].quickEntry);
    EXPECT_FALSE(agenda[1].quickEntry);
    EXPECT_EQ(agenda[1].date, std::nullopt);

    EXPECT_TRUE(controller->perform(QStringLiteral("newEvent")));
    EXPECT_TRUE(controller->perform(QStringLiteral("newReminder")));
    // At 10:20:45 the proposed start is the next full hour, 11:00.
    EXPECT_EQ(eventEditors, std::vector<Date>{wallTime(lisbon, 2026, 1, 31, 11)});
    EXPECT_EQ(reminderEditors, std::vector<Date>{wallTime(lisbon, 2026, 1, 31, 11)});

    EXPECT_TRUE(controller->perform(QStringLiteral("showMainPopover")));
    QApplication::processEvents();
    EXPECT_TRUE(controller->popover() && controller->popover()->isOpen());
    // An unknown name is answered with false, while each known one above returns true.
    EXPECT_FALSE(controller->perform(QStringLiteral("rm -rf")));
}

TEST_F(MainViewControllerTest, WithoutAClickThePopoverOpensAtTheScreensTopRight) {
    screen = QRect(0, 30, 1920, 1050);
    ASSERT_TRUE(controller->perform(QStringLiteral("showMainPopover")));
    QApplication::processEvents();
    ASSERT_TRUE(controller->popover());
    const QRect placed = controller->popover()->window()->geometry();
    // QRect counts its right edge inclusively, so a screen of 1920 pixels starting at 0 ends at
    // 1919.
    EXPECT_EQ(placed.right(), 1919);
    EXPECT_LE(std::abs(placed.top() - 30), 1) << "just under the top of the screen";
}

// Uses a list of 2000 pixels on a screen of 400, so that there is something to scroll. Both ways
// of asking are covered: an emission of indexToScroll and a direct call of scrollToRow.
TEST_F(MainViewControllerTest, TheListScrollsToTheRowItAsksFor) {
    closeEverything();
    rx::PublishSubject<int> index;
    MainViewController::Services services;
    services.dateProvider = &dates;
    services.settings = &settings;
    services.launchServices = &launchServices;
    services.isAppActive = appActive.asObservable();
    services.didWake = wake.asObservable();
    services.screenFrame = [] { return QRect(0, 0, 1920, 400); };
    services.makeStatusItem = [this](const QString& id) {
        auto item = std::make_unique<FakeStatusItem>();
        items[id] = item.get();
        return item;
    };
    services.mainScheduler = scheduler;
    services.timeScheduler = scheduler;
    MainViewController::Hooks hooks;
    hooks.makeAreas = [&index](const MainViewController::AreaInputs&) {
        MainViewController::Areas areas;
        areas.list = new QWidget;
        areas.list->setMinimumHeight(2000);
        areas.indexToScroll = index.asObservable();
        // Rows of 40 points; row 30 does not exist.
        areas.rowRect = [](int row) -> std::optional<QRect> {
            if (row >= 30)
                return std::nullopt;
            return QRect(0, row * 40, 280, 40);
        };
        return areas;
    };
    controller = std::make_unique<MainViewController>(std::move(services), std::move(hooks));
    QScrollBar* bar = controller->eventListScroll()->verticalScrollBar();
    index.onNext(10);
    EXPECT_EQ(bar->value(), 0) << "nothing scrolls before the list is laid out";

    leftClick();
    // Measured after the click, because the viewport has its real height only once the popover is
    // laid out.
    const int visible = controller->eventListScroll()->viewport()->height();
    ASSERT_GT(visible, 0);
    controller->scrollToRow(20, false);
    // Row 20 covers y 800 to 839 and QRect rounds its middle down to 819. With a viewport of 300
    // pixels, for example, the bar would stand at 819 - 150 = 669.
    EXPECT_EQ(bar->value(), QRect(0, 800, 280, 40).center().y() - visible / 2) << "the row's middle in the middle";
    index.onNext(30);
    EXPECT_EQ(bar->value(), QRect(0, 800, 280, 40).center().y() - visible / 2) << "a row that does not exist";
    index.onNext(0);
    EXPECT_EQ(bar->value(), 0) << "0 is the top";
}

TEST_F(MainViewControllerTest, ToolbarMenusAndSettings) {
    const QList<QAction*> entries = controller->settingsMenu()->actions();
    ASSERT_GE(entries.size(), 5);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Open calendar window"));
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_EQ(entries[2]->text(), QStringLiteral("Calendars"));
    EXPECT_EQ(entries[3]->text(), QStringLiteral("Search"));
    entries[0]->trigger();
    ASSERT_EQ(agenda.size(), 1u);
    EXPECT_EQ(agenda[0].date, std::nullopt);
    entries[3]->trigger();
    EXPECT_EQ(controller->mainViewModel().isSearchInputVisible | rx::lastValue(), true);

    auto create = controller->makeCreateMenu(controller->mainViewModel().createMenuItems());
    const QList<QAction*> createEntries = create->actions();
    ASSERT_EQ(createEntries.size(), 7);
    EXPECT_EQ(createEntries[0]->text(), QStringLiteral("New Event"));
    // The separator counts as an entry, so index 3 is the second quick reminder. From 10:20:45 the
    // seconds are dropped and 15 minutes added, giving 10:35.
    createEntries[3]->trigger(); // in 15 minutes
    EXPECT_EQ(reminderEditors, std::vector<Date>{wallTime(lisbon, 2026, 1, 31, 10, 35)});

    controller->mainViewModel().openSettingsObserver.onNext(SettingsTab::keyboard);
    EXPECT_EQ(settingsShown, (std::vector<std::pair<SettingsTab, bool>>{
                                 {SettingsTab::keyboard, true}}));
}

// Fills itself like the day's list: rows in a column, hidden while it has none.
class RowColumn final : public QWidget {
public:
    RowColumn() { new QVBoxLayout(this); }

    // takeAt gives up the layout item but not its widget, which stays a child of this column, so
    // both are deleted. The loop ends when takeAt returns null for an empty layout.
    void showRows(int count) {
        while (QLayoutItem* old = layout()->takeAt(0)) {
            delete old->widget();
            delete old;
        }
        for (int row = 0; row < count; ++row) {
            auto* label = new QLabel(QStringLiteral("row %1").arg(row), this);
            label->setFixedHeight(30);
            layout()->addWidget(label);
        }
        // Visibility changes only when the column becomes empty or stops being so: 3 rows to 0
        // hides it, 0 to 5 shows it, and 3 to 5 would leave it alone.
        if (isHidden() != (count == 0))
            setVisible(count > 0);
    }
};

// Hiding and showing the list must make the scroll area grow again. No status item is supplied
// here, so the popover is opened by its action name.
TEST_F(MainViewControllerTest, TheListShowsWholeAfterASearchThatFoundNothingIsCleared) {
    closeEverything();
    RowColumn* list = nullptr;
    MainViewController::Services services;
    services.dateProvider = &dates;
    services.settings = &settings;
    services.launchServices = &launchServices;
    services.isAppActive = appActive.asObservable();
    services.didWake = wake.asObservable();
    services.screenFrame = [this] { return screen; };
    services.mainScheduler = scheduler;
    services.timeScheduler = scheduler;
    MainViewController::Hooks hooks;
    hooks.makeAreas = [&list](const MainViewController::AreaInputs&) {
        MainViewController::Areas areas;
        list = new RowColumn;
        list->showRows(3);
        areas.list = list;
        return areas;
    };
    controller = std::make_unique<MainViewController>(std::move(services), std::move(hooks));
    ASSERT_TRUE(controller->perform(QStringLiteral("showMainPopover")));
    QApplication::processEvents();
    const auto listShownWhole = [&] {
        return controller->eventListScroll()->viewport()->height() >= list->sizeHint().height();
    };
    ASSERT_TRUE(listShownWhole());

    // The last step brings more rows than the list had before. Five rows of 30 pixels need at
    // least 150, so a height left over from three rows would fail.
    for (const int rows : {0, 3, 0, 5}) {
        list->showRows(rows);
        QApplication::processEvents();
        // A second turn handles what the first one queued, so the check sees the final layout.
        QApplication::processEvents();
        if (rows > 0) {
            EXPECT_TRUE(listShownWhole())
                << rows << " rows in " << controller->eventListScroll()->viewport()->height()
                << " px";
        }
    }
}

TEST_F(MainViewControllerTest, MonthPickerOpensCentredUnderTheTitle) {
    leftClick();
    const QPoint at = controller->monthPickerPosition();
    const int titleMiddle = controller->titleLabel()->width() / 2;
    const int pickerMiddle = controller->monthPickerMenu()->sizeHint().width() / 2;
    // The position is relative to the title label and may be negative: a title 120 wide and a
    // picker 200 wide give x = 60 - 100 = -40. The y value puts the picker directly below the
    // label.
    EXPECT_EQ(at, QPoint(titleMiddle - pickerMiddle, controller->titleLabel()->height()));
    EXPECT_EQ(controller->titleLabel()->text(), QStringLiteral("January 2026"));
    controller->button(QStringLiteral("next"))->click();
    EXPECT_EQ(controller->titleLabel()->text(), QStringLiteral("February 2026"));
}

} // namespace
