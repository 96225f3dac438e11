/*
 * Drives a `NextEventItem` with a recording tray item and virtual time, and checks when it shows,
 * which position it stores and what the list opened from it does on clicks. The fixtures build on
 * each other: the first supplies services from shared fakes, the second adds fixed popover
 * surroundings and two events starting together. Where events are needed, they are in the calendar
 * before the item is built; then the scheduler moves, and results are read from the recorder, the
 * stored defaults or the open popovers. Clicks are sent as Qt events straight to the widgets.
 */
#include "Tivani/Main/NextEventItem.h"

#include "Tivani/EventDetails/ContextMenu.h"
#include "Tivani/EventDetails/EventDetailsViewController.h"
#include "Tivani/EventList/EventListView.h"
#include "Tivani/EventList/EventView.h"
#include "Tivani/EventList/EventViewModel.h"
#include "Tivani/NextEvent/NextEventViewModel.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Popover/PopoverWindow.h"
#include "Tivani/StatusItems/StatusItemPreferredPosition.h"

#include "Tivani/EventDetails/ContextMenuAlert.h"
#include "Tivani/Strings/Strings.h"

#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "platform/rx/Just.h"
#include "platform/statusitems/StatusItem.h"
#include "tests/Tivani/CalendarService/CalendarServiceFixture.h"
#include "tests/Tivani/NextEvent/NextEventModelFixture.h"
#include "tests/support/AsyncTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <chrono>

using namespace orvo::app;
using orvo::test::meeting;

namespace {

// A tray item that only remembers what it was told.
class RecordingStatusItem final : public orvo::platform::StatusItem {
public:
    QImage image;
    bool visible = false;
    // Each call is kept in order, repeats included, so a test that compares the whole vector also
    // notices a needless show or hide.
    std::vector<bool> visibility;
    void setImage(const QImage& value) override { image = value; }
    void setToolTip(const QString&) override {}
    void setVisible(bool value) override {
        visible = value;
        visibility.push_back(value);
    }
    bool isVisible() const override { return visible; }
};

struct NextEventItemTest : orvo::test::NextEventModelFixture {
    RecordingStatusItem item;

    // Returns a fresh value that a test may alter before building its item. Most members point
    // into the fixture, so an item built from them must not outlive it. The calendar service is
    // given twice, once for the item itself and once for the actions on an event, and the two can
    // be replaced separately.
    NextEventItem::Services services() {
        NextEventItem::Services result;
        result.preferences = &preferences;
        result.sounds = &sounds;
        result.settings = &settings;
        result.nextEventCalendars = calendars.asObservable();
        result.dateProvider = dates;
        result.calendarService = &calendarService;
        result.workspace = &workspace;
        result.screenProvider = &screen;
        result.textScaling = orvo::platform::rx::just(1.0);
        result.scheduler = scheduler;
        result.details.actions.dateProvider = dates;
        result.details.actions.calendarService = &calendarService;
        result.details.actions.workspace = &workspace;
        result.details.actions.preferences = &preferences;
        return result;
    }
};

TEST_F(NextEventItemTest, ShowsTheItemOnlyWhileThereIsAnEvent) {
    // The event lies between minutes 1 and 2: at 0.5 it is still ahead and already shown, and at
    // 2.1 it is over.
    calendarService.entries = {meeting(QStringLiteral("a"), 1, 2)};
    NextEventItem next(NextEventType::event, item, services(), detailsShown);
    advanceToMinutes(0.5);
    EXPECT_TRUE(item.visible);
    EXPECT_FALSE(item.image.isNull()) << "the item shows the view's drawing";
    advanceToMinutes(2.1);
    EXPECT_FALSE(item.visible);
    // Exactly one show and one hide, with nothing in between.
    EXPECT_EQ(item.visibility, (std::vector<bool>{true, false}));
}

TEST_F(NextEventItemTest, NoEventLeavesTheItemHiddenWhereItWas) {
    const QString name = NextEventViewModel::itemName(NextEventType::reminder);
    // The saved and the current position differ on purpose, 250 against 0, so that copying the one
    // over the other would be seen.
    defaults->set(250, savedStatusItemPositionKey(name));
    defaults->set(0, statusItemPositionKey(name));
    NextEventItem next(NextEventType::reminder, item, services(), detailsShown);
    advanceToMinutes(1);
    EXPECT_FALSE(item.visible);
    // The item is told once to hide, although it was never visible.
    EXPECT_EQ(item.visibility, std::vector<bool>{false});
    EXPECT_EQ(defaults->integer(statusItemPositionKey(name)), 0);
}

TEST_F(NextEventItemTest, ShowingTheItemPutsItBackAtItsSavedPlace) {
    const QString name = NextEventViewModel::itemName(NextEventType::event);
    defaults->set(250, savedStatusItemPositionKey(name));
    defaults->set(0, statusItemPositionKey(name));
    calendarService.entries = {meeting(QStringLiteral("a"), 1, 2)};
    NextEventItem next(NextEventType::event, item, services(), detailsShown);
    advanceToMinutes(0.5);
    ASSERT_TRUE(item.visible);
    // The current position started at 0, so 250 can only have come from the saved one.
    EXPECT_EQ(defaults->integer(statusItemPositionKey(name)), 250);
}

// The list a tray item opens for a group of events starting together, on a wide screen; the
// pointer stays where the test last clicked, as the popovers ask when deciding to close.
struct NextEventGroupListTest : NextEventItemTest {
    // Where the pointer is, in screen coordinates; a click moves it there first.
    QPointF cursor{-500, -500};

    void SetUp() override {
        NextEventItemTest::SetUp();
        // The cursor function reads this fixture's field, so the environment must be replaced
        // before the fixture goes, which `TearDown` does.
        Popover::setEnvironment({
            .now = [] { return std::chrono::steady_clock::time_point(std::chrono::hours(1)); },
            .visibleFrameAt = [](QPointF) { return QRectF(0, 30, 1920, 1050); },
            .cursor = [this] { return cursor; },
            .hasCompositor = [] { return true; },
        });
        // Both start at minute 10 and differ in their end, which is enough to make them one group
        // with two rows.
        calendarService.entries = {meeting(QStringLiteral("a"), 10, 30),
                                   meeting(QStringLiteral("b"), 10, 40)};
    }
    void TearDown() override {
        // A menu still open is closed first, as it would otherwise outlast the test that opened
        // it.
        if (auto* menu = QApplication::activePopupWidget())
            menu->close();
        for (const auto& popover : Popover::openPopovers())
            popover->setBehavior(Popover::Behavior::transient);
        Popover::closeAll();
        QApplication::processEvents();
        // `processEvents` doesn't carry out `deleteLater`, so those deletions are sent explicitly,
        // while the fixed environment is still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Popover::setEnvironment(Popover::systemEnvironment());
    }

    // The rows of the list the item opened from `itemPoint` at the top of the screen, laid out.
    std::vector<EventView*> openGroupList(NextEventItem& next, QPoint itemPoint) {
        // Lets work that the new item has put on the scheduler run before it is asked to open.
        scheduler->advanceBy(std::chrono::milliseconds(1));
        next.openPopover(itemPoint);
        QApplication::processEvents();
        const auto open = Popover::openPopovers();
        // Any other number of popovers, or other content, gives an empty vector. Callers therefore
        // check the size before they index it. The rows belong to the list and are valid only as
        // long as it is.
        if (open.size() != 1)
            return {};
        auto* list = qobject_cast<EventListView*>(open.front()->content());
        if (list == nullptr)
            return {};
        // Called for its effect, not its result: it has the rows laid out, and without that the
        // sort by `y` below would have nothing reliable to compare.
        list->childRect(0);
        auto rows = list->findChildren<EventView*>();
        std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        return {rows.begin(), rows.end()};
    }

    // Returns null when no popover holds details, so it can serve both as a condition to wait for
    // and as proof that none opened.
    static EventDetailsViewController* shownDetails() {
        for (const auto& popover : Popover::openPopovers()) {
            if (auto* details = qobject_cast<EventDetailsViewController*>(popover->content()))
                return details;
        }
        return nullptr;
    }

    static QRect globalFrame(QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }
};

TEST_F(NextEventGroupListTest, ARowOpensItsDetailsBesideItself) {
    NextEventItem next(NextEventType::event, item, services(), detailsShown);
    // Where tray items usually are: at the right, with room for the details left of the list.
    const auto rows = openGroupList(next, QPoint(1700, 30));
    ASSERT_EQ(rows.size(), 2u) << "one row per event of the group";
    EXPECT_EQ(rows[1]->viewModel()->title(), QStringLiteral("Meeting b"));

    // Guarded, because a click that closed the list would delete the row; the pointer then turns
    // null and the check below reports it instead of reading freed memory.
    QPointer<EventView> clicked(rows[1]);
    const QRect row = globalFrame(clicked);
    const QPointF inside(40, 10);
    cursor = clicked->mapToGlobal(inside);
    QMouseEvent press(QEvent::MouseButtonPress, inside, cursor, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, cursor, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(clicked, &press);
    QApplication::sendEvent(clicked, &release);
    // The details may appear only after further turns of the event loop, so the test waits for
    // them instead of looking once.
    ASSERT_TRUE(orvo::test::processEventsUntil([] { return shownDetails() != nullptr; }));

    EventDetailsViewController* details = shownDetails();
    EXPECT_EQ(details->viewModel()->title(), QStringLiteral("Meeting b")) << "the clicked row's";
    ASSERT_FALSE(clicked.isNull()) << "the list stays open under the details";
    EXPECT_EQ(Popover::openPopovers().size(), 2u);
    PopoverWindow* window = Popover::openPopovers().back()->window();
    ASSERT_NE(window, nullptr);
    const QRect frame = window->geometry();
    // Apart horizontally but overlapping vertically. For a row spanning x 1500 to 1800 and y 100
    // to 130, a window ending at x 1490 and spanning y 90 to 400 passes both checks.
    EXPECT_TRUE(frame.right() <= row.left() || frame.left() >= row.right())
        << "beside the row, not over it";
    EXPECT_TRUE(frame.top() <= row.bottom() && frame.bottom() >= row.top()) << "level with the row";
    EXPECT_TRUE(clicked->isHoldingClicks()) << "one details at a time";
}

// "Open" brings the agenda window forward: no popover may stay floating over it.
TEST_F(NextEventGroupListTest, OpenClosesEveryPopoverFirst) {
    std::vector<std::size_t> popoversWhenOpened;
    auto withOpen = services();
    // The count is taken inside the action, at the moment of opening; looking afterwards couldn't
    // tell whether the popovers closed before or after it. Windows are asked for their visibility,
    // since a popover might still be listed when its window is gone.
    withOpen.details.actions.openEvent = [&popoversWhenOpened](const orvo::core::EventModel&) {
        std::size_t visible = 0;
        for (const auto& popover : Popover::openPopovers())
            if (popover->window() != nullptr && popover->window()->isVisible())
                ++visible;
        popoversWhenOpened.push_back(visible);
    };
    NextEventItem next(NextEventType::event, item, withOpen, detailsShown);
    const auto rows = openGroupList(next, QPoint(1700, 30));
    ASSERT_EQ(rows.size(), 2u);
    rows[0]->viewModel()->makeDetailsViewModel()->openTapped();
    // One entry of 0 says two things: the action ran exactly once, and no popover was visible at
    // that time.
    EXPECT_EQ(popoversWhenOpened, std::vector<std::size_t>{0}) << "the list was left open";
}

TEST_F(NextEventGroupListTest, ARightClickOpensTheRowsMenuWhereItWasClicked) {
    NextEventItem next(NextEventType::event, item, services(), detailsShown);
    // Within the offscreen screen, which the menu keeps to.
    const auto rows = openGroupList(next, QPoint(400, 30));
    ASSERT_EQ(rows.size(), 2u);

    const QPoint inside(40, 10);
    const QPoint global = rows[0]->mapToGlobal(inside);
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, global);
    QApplication::sendEvent(rows[0], &click);
    QApplication::processEvents();

    auto* menu = qobject_cast<ContextMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the row's menu pops up";
    EXPECT_FALSE(menu->actions().isEmpty());
    // The exact corner can be asked for because the click leaves room for the menu, which then
    // needn't be shifted to fit.
    EXPECT_EQ(menu->geometry().topLeft(), global);
    EXPECT_EQ(shownDetails(), nullptr) << "a right click opens no details";
}

// The shown message box, if any.
QMessageBox* shownMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Top-level widgets include hidden ones, so a box counts only while visible.
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

TEST_F(NextEventGroupListTest, AnAnswerThatFailsAfterTheMenuAndTheListHaveGoneIsExplained) {
    using orvo::core::CalendarSourceError;
    using orvo::test::FakeCall;
    // The rows answer through the live calendar service over a fake local source, which
    // delivers on the main thread's event loop as in the program.
    orvo::test::CalendarServiceFixture store({.mainThreadDelivery = true});
    const CalendarSourceError refusal = CalendarSourceError::readOnly(QStringLiteral("Trabalho"));
    // The two settings work together: an answer is refused, but the refusal is held back until the
    // gate opens. That leaves time to remove the menu and the list in between.
    store.localSource->failWith(FakeCall::respond, refusal);
    const auto gate = store.localSource->hold(FakeCall::respond);
    NextEventItem::Services withStore = services();
    // Only the service behind the actions is replaced. The list still reads the fixture's fake
    // calendar, so its two rows stay as in the other tests.
    withStore.details.actions.calendarService = store.service.get();
    NextEventItem next(NextEventType::event, item, withStore, detailsShown);
    const auto rows = openGroupList(next, QPoint(400, 30));
    ASSERT_EQ(rows.size(), 2u);

    const QPoint inside(40, 10);
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, rows[0]->mapToGlobal(inside));
    QApplication::sendEvent(rows[0], &click);
    // Guarded so that the wait below can tell from a null pointer that the menu has been deleted.
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* decline = nullptr;
    for (QAction* action : menu->actions()) {
        // Found by its text from `Strings`, so the search doesn't depend on the language or on the
        // order of the entries.
        if (action->text() == Strings::Event::Action::decline())
            decline = action;
    }
    ASSERT_NE(decline, nullptr);
    const QPointF point = menu->actionGeometry(decline).center();
    QMouseEvent press(QEvent::MouseButtonPress, point, menu->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, point, menu->mapToGlobal(point), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &press);
    QApplication::sendEvent(menu, &release);
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return menu.isNull(); }))
        << "the menu is deleted once it has closed";
    Popover::closeAll();
    ASSERT_TRUE(orvo::test::processEventsUntil([] { return Popover::openPopovers().empty(); }))
        << "the group's list has gone too";
    // The source has already received the answer while the gate is closed, so from here on only
    // the outcome is missing.
    ASSERT_EQ(store.localSource->responses.size(), 1u);
    EXPECT_EQ(store.localSource->responses[0].status, orvo::core::EventStatus::declined);

    // The store refuses only now.
    gate->open();
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(orvo::test::processEventsUntil([&] {
        return (alert = shownMessageBox()) != nullptr;
    })) << "the refusal is explained";
    EXPECT_EQ(alert->icon(), QMessageBox::Critical);
    // The expected message is worked out from the same error the source was set to fail with,
    // which shows that the cause reaches the box unchanged.
    EXPECT_EQ(alert->text(), ContextMenuFailureText::of(std::make_exception_ptr(refusal)).message);
    // Closes the box so that it doesn't stay open for a later search of the top-level widgets.
    alert->accept();
    QApplication::processEvents();
}

} // namespace
