/*
 * Checks which items an event's context menu offers and what choosing one does. Each test builds
 * an event and an EventMenuFixture, asks ContextMenuFactory for a view model, and either compares
 * its lines as text or triggers an item by index. Effects are then read from the fixture's fakes,
 * and the reports to the menu's owner from a Reported collector. Indexes count separators too, so
 * a change in menu layout moves the numbers passed to trigger().
 */
#include "Tivani/EventDetails/EventOptionsViewModel.h"

#include "Tivani/EventDetails/ContextMenu.h"
#include "Tivani/EventDetails/ContextMenuFactory.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "tests/Tivani/EventDetails/EventMenuFixture.h"

#include <QAction>

#include <gtest/gtest.h>

using orvo::app::ContextCallbackAction;
using orvo::app::ContextMenu;
using orvo::app::ContextMenuFactory;
using orvo::app::ContextMenuSource;
using orvo::app::ContextMenuViewModel;
using orvo::app::EventAction;
using orvo::core::EventDeletionScope;
using orvo::core::EventStatus;
using orvo::core::EventType;
using orvo::test::EventMenuFixture;
namespace rx = orvo::platform::rx;

namespace {

// Carries a link that is recognised as a meeting, so the menu titles its item "Join"; a link that
// is not gets its host as title.
const QString meetingNotes = QStringLiteral("Join https://zoom.us/j/123");

// The menu's lines as short names: S for a separator, the title otherwise.
std::string lines(const ContextMenuViewModel& model) {
    std::string text;
    for (const auto& entry : model.entries()) {
        // Puts the comma before each entry but the first, so the text ends without one and can be
        // compared whole.
        if (!text.empty())
            text += ", ";
        text += entry.isSeparator ? std::string("S") : entry.title.toStdString();
    }
    return text;
}

// One row of the menu table: the inputs that decide the items, and the expected lines in the form
// lines() writes.
struct MenuCase {
    const char* name;
    ContextMenuSource source;
    EventType type;
    bool writable;
    bool withMeeting;
    const char* expected; // empty: no menu
};

class EventMenuTest : public ::testing::TestWithParam<MenuCase> {};

// The observer is a dummy because nothing is triggered here; only the list of entries matters.
TEST_P(EventMenuTest, OffersTheItemsOfItsSource) {
    const MenuCase& c = GetParam();
    EventMenuFixture fixture;
    const auto event = EventMenuFixture::event(
        c.type, c.writable, c.withMeeting ? std::optional(meetingNotes) : std::nullopt);
    const auto model = ContextMenuFactory::makeViewModel(
        event, fixture.services(), c.source, rx::Observer<ContextCallbackAction>::dummy());
    if (std::string(c.expected).empty()) {
        // GoogleTest evaluates the streamed text only when the check fails, and then model is not
        // null, so the dereference is never reached with a null pointer.
        EXPECT_EQ(model, nullptr) << lines(*model);
        return;
    }
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(lines(*model), c.expected);
}

// Together the rows pin these rules: Delete appears only in the calendar list and Skip only in the
// menu bar, while details offers nothing but answers and gives no menu when there are none. The
// current answer is left out, so an accepted event offers "Maybe, Decline". An event of unknown
// status offers no answers, and a read-only calendar removes both answers and Delete. GoogleTest
// builds test names from the lambda at the end, so each name must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventMenuTest,
    ::testing::Values(
        MenuCase{"PendingMeetingInList", ContextMenuSource::calendar,
                 EventType::event(EventStatus::pending), true, true,
                 "Open, S, Join, S, Accept, Maybe, Decline, S, Delete"},
        MenuCase{"OwnEventInList", ContextMenuSource::calendar,
                 EventType::event(EventStatus::unknown), true, false, "Open, S, Delete"},
        MenuCase{"ReadOnlyCalendarInList", ContextMenuSource::calendar,
                 EventType::event(EventStatus::pending), false, true, "Open, S, Join"},
        MenuCase{"AcceptedMeetingFromNextEvent", ContextMenuSource::menubar,
                 EventType::event(EventStatus::accepted), true, true,
                 "Open, S, Join, S, Skip, S, Maybe, Decline"},
        MenuCase{"NoLinkFromNextEvent", ContextMenuSource::menubar,
                 EventType::event(EventStatus::unknown), true, false, "Open, S, Skip"},
        MenuCase{"DeclinedInList", ContextMenuSource::calendar,
                 EventType::event(EventStatus::declined), true, false,
                 "Open, S, Accept, Maybe, S, Delete"},
        MenuCase{"PendingInDetails", ContextMenuSource::details,
                 EventType::event(EventStatus::pending), true, true, "Accept, Maybe, Decline"},
        MenuCase{"UnknownInDetails", ContextMenuSource::details,
                 EventType::event(EventStatus::unknown), true, true, ""},
        MenuCase{"ReadOnlyInDetails", ContextMenuSource::details,
                 EventType::event(EventStatus::pending), false, false, ""},
        MenuCase{"BirthdayInList", ContextMenuSource::calendar, EventType::birthday(), true, false,
                 "Open"},
        MenuCase{"ReminderGetsTheReminderMenu", ContextMenuSource::calendar,
                 EventType::reminder(false), true, false,
                 "Open, S, Complete, S, Remind in 5 minutes, Remind in 15 minutes, "
                 "Remind in 30 minutes, Remind in 1 hour, Remind tomorrow"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The read-only calendar keeps Delete out, which leaves just Open and the link. A mailto address
// has no host, so its title falls back to the question marks.
TEST(EventMenu, PlainLinkIsTitledByItsHostOrQuestionMarks) {
    EventMenuFixture fixture;
    auto event = EventMenuFixture::event(EventType::event(EventStatus::unknown), false,
                                         QStringLiteral("Docs: https://docs.example.com/a"));
    auto model =
        ContextMenuFactory::makeViewModel(event, fixture.services(), ContextMenuSource::calendar,
                                          rx::Observer<ContextCallbackAction>::dummy());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(lines(*model), "Open, S, docs.example.com");
    EXPECT_EQ(
        EventAction::link({QUrl(QStringLiteral("mailto:a@b.c")), {}, false, {}}, false).title(),
        QStringLiteral("???"));
}

// Collects what a menu reports to its owner. The observer captures this, so the object must stay
// in place and outlive the model; the tests declare it before the model for that reason.
struct Reported {
    std::vector<ContextCallbackAction> actions;
    rx::Observer<ContextCallbackAction> observer() {
        return rx::Observer<ContextCallbackAction>::make(
            [this](const ContextCallbackAction& action) { actions.push_back(action); });
    }
};

// Nothing is awaited after trigger(), so the status change and the report must both have happened
// by the time it returns.
TEST(EventMenu, ChoosingAnAnswerSendsItAndReportsOnceDone) {
    EventMenuFixture fixture;
    fixture.calendarService.writesAnswer = true;
    Reported reported;
    const auto event = EventMenuFixture::event(EventType::event(EventStatus::pending));
    auto model = ContextMenuFactory::makeViewModel(event, fixture.services(),
                                                   ContextMenuSource::details, reported.observer());
    ASSERT_NE(model, nullptr);
    // The details menu of a pending event reads "Accept, Maybe, Decline" with no separators, so
    // index 1 is Maybe.
    model->trigger(1); // Maybe
    ASSERT_EQ(fixture.calendarService.statusChanges.size(), 1u);
    EXPECT_EQ(fixture.calendarService.statusChanges[0].status, EventStatus::maybe);
    // The change carries the event's start along with the new status.
    EXPECT_EQ(fixture.calendarService.statusChanges[0].date, event.start);
    ASSERT_EQ(reported.actions.size(), 1u);
    EXPECT_EQ(
        reported.actions[0],
        (ContextCallbackAction{event, EventAction::status(orvo::app::EventStatusAction::maybe)}));
    // A successful write must not bring up an alert.
    EXPECT_TRUE(fixture.alert->shown.empty());
}

// The action is reported even though the write fails, and the alert carries the message of the
// very error the service gave.
TEST(EventMenu, FailureIsReportedThenExplainedWithItsOwnMessage) {
    using orvo::platform::calendarstore::CalendarStoreError;
    struct Case {
        CalendarStoreError error;
        // Whether the alert adds advice to the message: expected for denied access, not for a
        // change on disk.
        bool advises;
    };
    for (const Case& c :
         {Case{CalendarStoreError(CalendarStoreError::Kind::accessDenied, QStringLiteral("x")),
               true},
          Case{CalendarStoreError(CalendarStoreError::Kind::changedOnDisk, QStringLiteral("y")),
               false}}) {
        // A new fixture for each error keeps the recorded lists empty at the start, so the counts
        // of one below belong to this case alone.
        EventMenuFixture fixture;
        fixture.calendarService.writesAnswer = true;
        fixture.calendarService.writeFailure = std::make_exception_ptr(c.error);
        Reported reported;
        auto model = ContextMenuFactory::makeViewModel(
            EventMenuFixture::event(EventType::event(EventStatus::pending)), fixture.services(),
            ContextMenuSource::details, reported.observer());
        model->trigger(0);
        EXPECT_EQ(reported.actions.size(), 1u);
        ASSERT_EQ(fixture.alert->shown.size(), 1u);
        EXPECT_EQ(fixture.alert->shown[0].message, c.error.message());
        EXPECT_EQ(fixture.alert->shown[0].advice.isEmpty(), !c.advises);
    }
}

// Separates what the user answers from what reaches the calendar service, since the two differ for
// an event that does not repeat.
struct DeletionCase {
    const char* name;
    bool recurring;
    std::optional<EventDeletionScope> answer;
    std::optional<EventDeletionScope> sent; // none: nothing deleted
};

class EventDeletionTest : public ::testing::TestWithParam<DeletionCase> {};

// Follows a deletion from the menu item through the question to the calendar service.
TEST_P(EventDeletionTest, DeletesWhatTheUserConfirmed) {
    const DeletionCase& c = GetParam();
    EventMenuFixture fixture;
    fixture.calendarService.writesAnswer = true;
    fixture.confirmation->choice = c.answer;
    auto event = EventMenuFixture::event(EventType::event(EventStatus::unknown));
    // Decides which question is asked; the confirmation receives it as isRecurring.
    event.hasRecurrenceRules = c.recurring;
    Reported reported;
    auto model = ContextMenuFactory::makeViewModel(
        event, fixture.services(), ContextMenuSource::calendar, reported.observer());
    // Guards the index used next: Open is 0, the separator 1 and Delete 2. If the layout changed,
    // the test would stop here instead of triggering another item.
    ASSERT_EQ(lines(*model), "Open, S, Delete");
    model->trigger(2);
    // The braces make a list with one element, so this checks both that the question was asked
    // exactly once and that it was of the right kind.
    EXPECT_EQ(fixture.confirmation->askedRecurring, std::vector<bool>{c.recurring});
    if (c.sent) {
        ASSERT_EQ(fixture.calendarService.deletions.size(), 1u);
        EXPECT_EQ(fixture.calendarService.deletions[0].scope, *c.sent);
    } else {
        EXPECT_TRUE(fixture.calendarService.deletions.empty());
    }
    // Holds for every row, so a cancelled deletion is reported too, although nothing was deleted.
    EXPECT_EQ(reported.actions.size(), 1u);
}

// SingleNeverFuture is the row where answer and request differ: futureEvents is answered for an
// event that does not repeat, and thisEvent must be sent.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventDeletionTest,
    ::testing::Values(DeletionCase{"RepeatingFuture", true, EventDeletionScope::futureEvents,
                                   EventDeletionScope::futureEvents},
                      DeletionCase{"RepeatingThis", true, EventDeletionScope::thisEvent,
                                   EventDeletionScope::thisEvent},
                      DeletionCase{"SingleNeverFuture", false, EventDeletionScope::futureEvents,
                                   EventDeletionScope::thisEvent},
                      DeletionCase{"CancelledDeletesNothing", true, std::nullopt, std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Goes through the real ContextMenu and its QActions instead of calling trigger() on the model, so
// it also covers the mapping from entries to actions.
TEST(EventMenu, JoinOpensTheLinkAndOpenShowsTheEvent) {
    EventMenuFixture fixture;
    const auto event =
        EventMenuFixture::event(EventType::event(EventStatus::accepted), true, meetingNotes);
    Reported reported;
    auto model = ContextMenuFactory::makeViewModel(event, fixture.services(),
                                                   ContextMenuSource::menubar, reported.observer());
    ContextMenu menu(model);
    const QList<QAction*> actions = menu.actions();
    // The entries are Open, S, Join, S, Skip, S, Maybe and Decline, and separators are actions as
    // well, which gives 8 and puts Join at 2 and Skip at 4.
    ASSERT_EQ(actions.size(), 8);
    EXPECT_TRUE(actions[1]->isSeparator());
    actions[2]->trigger(); // Join
    actions[0]->trigger(); // Open
    actions[4]->trigger(); // Skip
    EXPECT_EQ(fixture.workspace.opened,
              std::vector<QUrl>{QUrl(QStringLiteral("https://zoom.us/j/123"))});
    EXPECT_EQ(fixture.openedEvents, std::vector{event});
    ASSERT_EQ(reported.actions.size(), 3u);
    // Reports arrive in the order of the triggers, so index 0 is Join and index 2 is Skip. Join
    // counts as in progress because the fixture's clock, 10:30, lies between the event's start and
    // end.
    EXPECT_TRUE(std::get<EventAction>(reported.actions[0].action).isInProgress());
    EXPECT_EQ(std::get<EventAction>(reported.actions[2].action), EventAction::skip());
}

} // namespace
