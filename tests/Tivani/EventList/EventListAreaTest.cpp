/*
 * Drives the context menu of an event row from the click on Delete to the store's answer, with
 * real Qt menus and message boxes. The fixture builds a row over the live calendar service, opens
 * its menu and waits until the menu object is destroyed, which leaves the deletion question on
 * screen. The tests then press a button and follow the command through the event loop. What the
 * store was asked is read from the fake source, and what the row's owner heard from the list
 * fixture's record. Between them they show that the command outlives the menu that started it,
 * whether the deletion succeeds or is refused.
 */
#include "Tivani/EventList/EventListArea.h"

#include "Tivani/EventDetails/ContextMenuAlert.h"
#include "Tivani/EventDetails/EventOptionsCommandKeeper.h"
#include "Tivani/EventList/EventViewModel.h"
#include "Tivani/Strings/Strings.h"
#include "tests/Tivani/CalendarService/CalendarServiceFixture.h"
#include "tests/Tivani/EventList/EventListFixture.h"
#include "tests/support/AsyncTestSupport.h"

#include "RoridoDizi/Sources/CalendarSourceError.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::core::CalendarSourceError;
using orvo::core::EventDeletionScope;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::platform::Date;
using orvo::test::FakeCall;
using orvo::test::processEventsUntil;

namespace {

// Monday 2 March 2026, 09:00 UTC.
const Date now = Date::fromSecondsSince1970(1'772'442'000);

// The shown message box, if any.
QMessageBox* shownMessageBox() {
    // Qt lists hidden top-level widgets too, among them closed boxes that still await deletion,
    // hence the test for visibility.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Clicks the entry of an open menu as the pointer does: press and release over it.
void choose(QMenu& menu, const QString& title) {
    QAction* chosen = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->text() == title)
            chosen = action;
    }
    // Leaves only this helper on failure; the caller then goes on to wait for a menu that was
    // never clicked.
    ASSERT_NE(chosen, nullptr) << title.toStdString();
    // The geometry is in the menu's own coordinates, while a mouse event needs the global position
    // as well.
    const QPointF inside = menu.actionGeometry(chosen).center();
    const QPointF global = menu.mapToGlobal(inside);
    QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // On release the left button is the one that changed but is no longer held, so the set of held
    // buttons is empty.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&menu, &press);
    QApplication::sendEvent(&menu, &release);
}

// Clicks the button of a message box that bears `title`.
void answer(QMessageBox& box, const QString& title) {
    // Returns right after the first match, so the failure below is reached only when no button
    // bears the title.
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == title) {
            button->click();
            return;
        }
    }
    FAIL() << "no button " << title.toStdString();
}

// A row of the popover's day list whose menu acts through the live calendar service over a
// fake local calendar source, which answers on the main thread's event loop as in the program;
// no menu, question or alert is a stand-in.
struct EventListAreaMenuTest : ::testing::Test {
    orvo::test::EventListFixture list{now};
    orvo::test::CalendarServiceFixture store{{.mainThreadDelivery = true}};

    // Clears the screen for the next test, even after a failure halfway. The popup is closed
    // first, then visible boxes are rejected one by one until none is left. Deferred deletions
    // come last, as they need an explicit flush.
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        while (QMessageBox* box = shownMessageBox())
            box->reject();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static EventModel standup(bool repeats) {
        EventModel event =
            orvo::test::timedEvent(QStringLiteral("Standup"), now.addingSeconds(3600),
                                   now.addingSeconds(5400), EventStatus::unknown);
        // Replaces the id that timedEvent takes from the title, so the store's record can be
        // checked against an id that is not the title.
        event.id = QStringLiteral("E1");
        // Decides which question is asked: a repeating event offers a choice of scope, a single
        // one just Delete.
        event.hasRecurrenceRules = repeats;
        return event;
    }

    // Takes the fixture's services but swaps the fake calendar service for the live one. The
    // action observer captures `this`, so a row must not report after the fixture is gone.
    std::shared_ptr<EventViewModel> row(const EventModel& event) {
        EventDetailsServices services = list.services();
        services.actions.calendarService = store.service.get();
        // The system's own question and alert.
        services.actions.alert = nullptr;
        services.actions.deletionConfirmation = nullptr;
        return EventViewModel::make(
            EventDetailsSource::calendar, event, services, list.settings,
            orvo::platform::rx::Observer<bool>::dummy(),
            orvo::platform::rx::Observer<ContextCallbackAction>::make(
                [this](const ContextCallbackAction& action) { list.reported.push_back(action); }),
            true, list.scheduler, list.isShown.asObservable());
    }

    // Opens the row's menu where a right click would, chooses Delete and waits until the menu
    // has gone as it goes in the program; then the deletion question is on screen.
    QMessageBox* chooseDelete(const std::shared_ptr<EventViewModel>& row) {
        // Returns while the menu is still open, so the menu can be found as the active popup on
        // the next line.
        EventListArea::showMenu(row, QPoint(200, 200));
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            ADD_FAILURE() << "the row's menu pops up";
            return nullptr;
        }
        choose(*menu, Strings::Event::Action::delete_());
        // Waits for the menu's destruction, not just its closing, so that whatever follows runs
        // without the menu.
        if (!processEventsUntil([&] { return menu.isNull(); })) {
            ADD_FAILURE() << "the menu is deleted once it has closed";
            return nullptr;
        }
        // The EXPECT below does not return, so a missing question reaches the caller as null and
        // has to be checked there.
        QMessageBox* question = shownMessageBox();
        EXPECT_NE(question, nullptr) << "the deletion is asked about";
        return question;
    }
};

TEST_F(EventListAreaMenuTest, ADeletionConfirmedAfterTheMenuHasGoneReachesTheStore) {
    struct Case {
        const char* what;
        bool repeats;
        QString button;
        EventDeletionScope scope;
    };
    const Case cases[] = {
        {"a single event", false, Strings::Event::Action::delete_(), EventDeletionScope::thisEvent},
        {"only this occurrence of a series", true, Strings::Event::Delete::thisEvent(),
         EventDeletionScope::thisEvent},
        {"this and the later occurrences", true, Strings::Event::Delete::futureEvents(),
         EventDeletionScope::futureEvents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture; without clearing, the counts below would include earlier
        // cases.
        store.localSource->deletions.clear();
        list.reported.clear();
        const EventModel event = standup(c.repeats);
        // The row is a temporary that the test drops at the end of this statement. From here on
        // the command cannot rely on the test to keep the row alive.
        QMessageBox* question = chooseDelete(row(event));
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->parentWidget(), nullptr) << "no popover or menu holds the question";
        answer(*question, c.button);

        // The report is waited for first; the store's record is read only after it has come.
        ASSERT_TRUE(processEventsUntil([&] { return !list.reported.empty(); }))
            << "the deletion ends and the row's owner hears of it";
        ASSERT_EQ(store.localSource->deletions.size(), 1u);
        EXPECT_EQ(store.localSource->deletions[0].id, QStringLiteral("E1"));
        // All occurrences of a series share an id, so the start is what tells the store which one
        // is meant.
        EXPECT_EQ(store.localSource->deletions[0].occurrence, event.start);
        EXPECT_EQ(store.localSource->deletions[0].scope, c.scope);
        EXPECT_EQ(list.reported[0], (ContextCallbackAction{event, EventAction::delete_()}));
        EXPECT_EQ(shownMessageBox(), nullptr) << "nothing failed, nothing to explain";
        // The model is held while its command runs, so the count may fall only a little after the
        // report and is waited for.
        EXPECT_TRUE(processEventsUntil([] { return EventOptionsCommandKeeper::heldCount() == 0; }))
            << "the menu's model is let go once its command has ended";
    }
}

TEST_F(EventListAreaMenuTest, AFailedDeletionIsExplainedAfterTheMenuHasGone) {
    const CalendarSourceError refusal = CalendarSourceError::readOnly(QStringLiteral("Trabalho"));
    store.localSource->failWith(FakeCall::deleteEvent, refusal);
    // Holds the call at a gate, so the refusal comes only when the test lets it through.
    const auto gate = store.localSource->hold(FakeCall::deleteEvent);
    QMessageBox* question = chooseDelete(row(standup(true)));
    ASSERT_NE(question, nullptr);
    answer(*question, Strings::Event::Delete::thisEvent());
    // One waiting call proves that the deletion has reached the store before the gate is opened.
    ASSERT_TRUE(processEventsUntil([&] { return gate->waiting() == 1; }));
    // The store refuses only now, long after the menu went.
    gate->open();

    QMessageBox* alert = nullptr;
    // The predicate also stores the box it finds. The click has already closed the question, so
    // the next visible box is the alert.
    ASSERT_TRUE(processEventsUntil([&] { return (alert = shownMessageBox()) != nullptr; }))
        << "the refusal is explained";
    EXPECT_EQ(alert->icon(), QMessageBox::Critical);
    // The expected text is derived from the same error the store was told to fail with, so the
    // test does not repeat the wording.
    EXPECT_EQ(alert->text(), ContextMenuFailureText::of(std::make_exception_ptr(refusal)).message);
    EXPECT_EQ(alert->parentWidget(), nullptr);
    EXPECT_EQ(list.reported.size(), 1u) << "the owner hears of the chosen action as well";
    alert->accept();
}

} // namespace
