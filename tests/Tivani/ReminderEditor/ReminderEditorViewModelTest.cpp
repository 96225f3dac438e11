/*
 * Exercises the reminder editor's model without any window, from loading the lists to saving,
 * failing and closing. EditorFixture joins a virtual-time scheduler, a fake calendar service and
 * the model; its open() builds the model and runs the scheduler until the lists have arrived. A
 * save then leaves a held creation in the fake service, and answerSave() or failSave() settles it
 * and runs the scheduler again. Between those steps a test can look at the model while it is
 * saving. The fixture's closings counter records how often the model let the window go.
 */
#include "Tivani/ReminderEditor/ReminderEditorViewModel.h"

#include "Tivani/CalendarService/UnexpectedError.h"
#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "platform/rx/TestScheduler.h"
#include "tests/fakes/FakeCalendarService.h"

#include <gtest/gtest.h>

using orvo::app::ReminderEditorViewModel;
using orvo::app::UnexpectedError;
using orvo::core::CalendarColor;
using orvo::core::CalendarModel;
using orvo::platform::Date;
namespace rx = orvo::platform::rx;

namespace {

const Date due = Date::fromSecondsSince1970(1'772'445'600); // 2026-03-02 10:00 UTC

// The id, title and account are plain Latin-1 literals. The account title is what the sections are
// grouped by in the tests.
CalendarModel list(const char* id, const char* title, const char* account,
                   CalendarColor color = CalendarColor::named(CalendarColor::Named::systemBlue)) {
    CalendarModel model;
    model.id = QString::fromLatin1(id);
    model.title = QString::fromLatin1(title);
    model.account.title = QString::fromLatin1(account);
    model.colorValue = color;
    return model;
}

// Counts the emissions of one signal.
struct Emissions {
    int count = 0;
    // The lambda keeps a pointer to this object, so a counter must stay where it was created while
    // the model can still emit. Counting starts here; earlier emissions are not seen.
    template <typename Signal> Emissions(ReminderEditorViewModel& model, Signal signal) {
        QObject::connect(&model, signal, [this] { ++count; });
    }
};

// A model over the fake service whose answers arrive when the virtual clock runs.
struct EditorFixture {
    // The scheduler and the service stand above the model, so they are destroyed after it. The
    // model is given the service by reference.
    std::shared_ptr<rx::TestScheduler> scheduler = std::make_shared<rx::TestScheduler>();
    orvo::test::FakeCalendarService service;
    std::unique_ptr<ReminderEditorViewModel> model;
    int closings = 0;

    EditorFixture() {
        // Deliberately unsorted, with the two Home lists apart. The model is expected to show Home
        // with Chores before Errands, then Work, which makes "home/chores" the first list shown
        // although it is added last.
        service.reminderLists = {list("home/errands", "Errands", "Home"),
                                 list("work/todo", "To do", "Work"),
                                 list("home/chores", "Chores", "Home")};
    }
    // Anything that changes the service's lists, default or failure has to be set before this
    // call, since the model asks for them here. The close callback is in place before the
    // scheduler runs.
    ReminderEditorViewModel& open() {
        model = std::make_unique<ReminderEditorViewModel>(due, service, scheduler);
        model->onCloseConfirmed = [this] { ++closings; };
        scheduler->start();
        return *model;
    }
    // Settles the newest creation. The model hears of it when the scheduler runs, so both steps
    // are needed; calling this without a save would take back() of an empty container.
    void answerSave() {
        service.heldCreations.back().completed();
        scheduler->start();
    }
    void failSave(std::exception_ptr failure) {
        service.heldCreations.back().failure(std::move(failure));
        scheduler->start();
    }
};

TEST(ReminderEditorViewModel, StartsEmptyAtTheGivenDueDateAndLoadsTheListsByAccount) {
    EditorFixture fixture;
    // Built by hand and not with open(), so that the state before the lists arrive can be checked.
    fixture.model =
        std::make_unique<ReminderEditorViewModel>(due, fixture.service, fixture.scheduler);
    ReminderEditorViewModel& model = *fixture.model;
    EXPECT_EQ(model.dueDate(), due);
    EXPECT_TRUE(model.title().isEmpty());
    EXPECT_FALSE(model.isAllDay());
    EXPECT_TRUE(model.calendarSections().empty()) << "the answer waits for the scheduler";
    fixture.scheduler->start();
    ASSERT_EQ(model.calendarSections().size(), 2u);
    EXPECT_EQ(model.calendarSections()[0].account.title, QStringLiteral("Home"));
    EXPECT_EQ(model.calendarSections()[0].calendars[0].title, QStringLiteral("Chores"));
    EXPECT_EQ(model.calendarSections()[1].account.title, QStringLiteral("Work"));
}

TEST(ReminderEditorViewModel, ChoosesTheDefaultListWhenWritableElseTheFirstListShown) {
    struct Case {
        const char* name;
        std::optional<CalendarModel> defaultList;
        std::optional<QString> expected;
    };
    // "shared/ro" is not among the lists the fixture offers, so it counts as not writable and the
    // choice falls to the first list shown, "home/chores".
    const Case cases[] = {
        {"writable default", list("work/todo", "To do", "Work"), QStringLiteral("work/todo")},
        {"default not writable", list("shared/ro", "Shared", "Home"),
         QStringLiteral("home/chores")},
        {"no default", std::nullopt, QStringLiteral("home/chores")},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so the selection of one case cannot carry over into the
        // next.
        EditorFixture fixture;
        fixture.service.defaultReminderList = c.defaultList;
        EXPECT_EQ(fixture.open().selectedCalendarId(), c.expected) << c.name;
    }
}

TEST(ReminderEditorViewModel, TheCircleTakesTheChosenListsColourAndIsClearWithoutAMatch) {
    EditorFixture fixture;
    const auto green = CalendarColor::srgb(0, 1, 0, 1);
    // Added before open(), which loads the lists. The other lists have the default blue, so green
    // can come from this one alone.
    fixture.service.reminderLists.push_back(list("work/later", "Later", "Work", green));
    ReminderEditorViewModel& model = fixture.open();
    model.setSelectedCalendarId(QStringLiteral("work/later"));
    EXPECT_EQ(model.selectedCalendarColor(), green);
    // An id that no list has, as when the list was removed elsewhere, gives the clear colour, just
    // like no selection.
    model.setSelectedCalendarId(QStringLiteral("removed/list"));
    EXPECT_EQ(model.selectedCalendarColor(), CalendarColor::clear);
    model.setSelectedCalendarId(std::nullopt);
    EXPECT_EQ(model.selectedCalendarColor(), CalendarColor::clear);
}

TEST(ReminderEditorViewModel, SendsTheTitleAsTypedAndTheNotesTrimmedOrNone) {
    struct Case {
        const char* name;
        QString title;
        QString notes;
        std::optional<QString> sentNotes;
    };
    // The title "  Call Ana " has to arrive with its blanks, while the notes lose theirs at both
    // ends. Notes of blanks alone are sent as no notes and not as an empty text.
    const Case cases[] = {
        {"notes trimmed", QStringLiteral("  Call Ana "), QStringLiteral("\n about the offer \t"),
         QStringLiteral("about the offer")},
        {"blank notes are none", QStringLiteral("Pay rent"), QStringLiteral(" \n\t "),
         std::nullopt},
        {"no notes", QStringLiteral("Pay rent"), QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        EditorFixture fixture;
        ReminderEditorViewModel& model = fixture.open();
        model.setTitle(c.title);
        model.setNotes(c.notes);
        // Differs from the initial false, so the check below shows that the flag is passed on. The
        // date still has to be sent as it was given, with its time.
        model.setAllDay(true);
        model.saveReminder();
        ASSERT_EQ(fixture.service.newReminders.size(), 1u) << c.name;
        const auto& sent = fixture.service.newReminders.front();
        EXPECT_EQ(sent.title, c.title) << c.name;
        EXPECT_EQ(sent.notes, c.sentNotes) << c.name;
        EXPECT_EQ(sent.calendar, QStringLiteral("home/chores")) << c.name;
        EXPECT_EQ(sent.date, due) << c.name;
        EXPECT_TRUE(sent.isAllDay) << c.name;
    }
}

TEST(ReminderEditorViewModel, SavesNothingWithABlankTitleOrWithoutAList) {
    EditorFixture fixture;
    ReminderEditorViewModel& model = fixture.open();
    // A title of whitespace counts as blank even though it is not empty.
    model.setTitle(QStringLiteral(" \n\t"));
    EXPECT_FALSE(model.hasValidInput());
    model.saveReminder();
    model.setTitle(QStringLiteral("Call"));
    model.setSelectedCalendarId(std::nullopt);
    // hasValidInput() speaks for the title alone, so it is true here although no list is selected.
    // saveReminder() has to check for the list itself.
    EXPECT_TRUE(model.hasValidInput());
    model.saveReminder();
    EXPECT_TRUE(fixture.service.newReminders.empty());
    // Both refusals are silent: no creation is sent and no alert is raised.
    EXPECT_FALSE(model.isErrorVisible());
}

TEST(ReminderEditorViewModel, ASuccessfulSaveClosesOnceAndHidesTheConfirmation) {
    EditorFixture fixture;
    ReminderEditorViewModel& model = fixture.open();
    model.setTitle(QStringLiteral("Call"));
    model.saveReminder();
    // Asked while the save is still running: the typed title holds the window open and the
    // confirmation appears. The answer then has to close the window and take the confirmation away
    // with it.
    EXPECT_FALSE(model.requestWindowClose());
    EXPECT_TRUE(model.isCloseConfirmationVisible());
    EXPECT_EQ(fixture.closings, 0);
    fixture.answerSave();
    EXPECT_FALSE(model.isCloseConfirmationVisible());
    EXPECT_EQ(fixture.closings, 1);
}

// Return pressed twice before the store answers used to create the reminder twice.
TEST(ReminderEditorViewModel, ASecondSaveWhileTheFirstRunsIsIgnored) {
    EditorFixture fixture;
    ReminderEditorViewModel& model = fixture.open();
    // Created before the first save so that the change to saving is counted.
    Emissions saving(model, &ReminderEditorViewModel::isSavingChanged);
    model.setTitle(QStringLiteral("Call"));
    model.saveReminder();
    EXPECT_TRUE(model.isSaving());
    model.saveReminder();
    EXPECT_EQ(fixture.service.newReminders.size(), 1u);
    fixture.answerSave();
    // After a success the model stays in the saving state, which blocks this third save too. That
    // is why the signal is expected once, for the change from false to true, and never for a way
    // back.
    model.saveReminder();
    EXPECT_EQ(fixture.service.newReminders.size(), 1u) << "the window is closing";
    EXPECT_EQ(fixture.closings, 1);
    EXPECT_EQ(saving.count, 1);
}

TEST(ReminderEditorViewModel, AFailedSaveKeepsEveryFieldAndAllowsAnotherTry) {
    EditorFixture fixture;
    ReminderEditorViewModel& model = fixture.open();
    // Each field is moved away from its initial value, so a reset after the failure would show in
    // the checks below.
    model.setTitle(QStringLiteral("Call"));
    model.setNotes(QStringLiteral("About the offer"));
    model.setAllDay(true);
    model.setSelectedCalendarId(QStringLiteral("work/todo"));
    model.saveReminder();
    fixture.failSave(std::make_exception_ptr(orvo::core::CalendarSourceError::notFound(
        QStringLiteral("a lista de lembretes"), QStringLiteral("the reminder list"))));
    EXPECT_TRUE(model.isErrorVisible());
    ASSERT_TRUE(model.error().has_value());
    EXPECT_FALSE(model.error()->message().isEmpty());
    // Unlike after a success, the saving state has to end here, or the second try below would be
    // ignored.
    EXPECT_FALSE(model.isSaving());
    EXPECT_EQ(model.title(), QStringLiteral("Call"));
    EXPECT_EQ(model.notes(), QStringLiteral("About the offer"));
    EXPECT_TRUE(model.isAllDay());
    EXPECT_EQ(model.selectedCalendarId(), QStringLiteral("work/todo"));
    EXPECT_EQ(fixture.closings, 0);

    model.dismissError();
    EXPECT_FALSE(model.isErrorVisible());
    EXPECT_FALSE(model.error().has_value());
    model.saveReminder();
    // Two in all: the creation that failed and the new try.
    EXPECT_EQ(fixture.service.newReminders.size(), 2u);
}

TEST(ReminderEditorViewModel, ListsThatFailToLoadRaiseTheAlertAndLeaveNothingToSaveTo) {
    EditorFixture fixture;
    // Set before open(), so that the first load of the lists fails.
    fixture.service.reminderListsFailure = std::make_exception_ptr(
        UnexpectedError(QStringLiteral("No reminders calendar with write access")));
    ReminderEditorViewModel& model = fixture.open();
    EXPECT_TRUE(model.isErrorVisible());
    EXPECT_EQ(model.error(),
              UnexpectedError(QStringLiteral("No reminders calendar with write access")));
    EXPECT_TRUE(model.calendarSections().empty());
    EXPECT_FALSE(model.selectedCalendarId().has_value());
    EXPECT_EQ(model.selectedCalendarColor(), CalendarColor::clear);
    model.setTitle(QStringLiteral("Call"));
    // The title is valid, so it is the missing list that stops the save.
    model.saveReminder();
    EXPECT_TRUE(fixture.service.newReminders.empty());
}

TEST(ReminderEditorViewModel, OnlyATypedTitleOrNotesHoldTheWindowOpen) {
    struct Case {
        const char* name;
        QString title;
        QString notes;
        bool changesOthers;
        bool mayClose;
    };
    // The second case changes the date, the all-day flag and the list but types nothing, and the
    // window may still close. Blank text in the title counts as nothing typed.
    const Case cases[] = {
        {"nothing typed", {}, {}, false, true},
        {"only the date, all-day flag and list changed", {}, {}, true, true},
        {"blank title", QStringLiteral("  \n"), {}, false, true},
        {"a title", QStringLiteral("Call"), {}, false, false},
        {"notes", {}, QStringLiteral("x"), false, false},
    };
    for (const Case& c : cases) {
        EditorFixture fixture;
        ReminderEditorViewModel& model = fixture.open();
        model.setTitle(c.title);
        model.setNotes(c.notes);
        if (c.changesOthers) {
            model.setDueDate(due.addingSeconds(86400));
            model.setAllDay(true);
            model.setSelectedCalendarId(QStringLiteral("work/todo"));
        }
        // The return value says whether the window may close; the call itself does not run
        // onCloseConfirmed, so closings stays 0 even where the answer is true.
        EXPECT_EQ(model.requestWindowClose(), c.mayClose) << c.name;
        EXPECT_EQ(model.isCloseConfirmationVisible(), !c.mayClose) << c.name;
        // Asking again while the confirmation is already up gives the same answer and does not let
        // the window slip through.
        EXPECT_EQ(model.requestWindowClose(), c.mayClose) << c.name << ", asked again";
        EXPECT_EQ(fixture.closings, 0) << c.name;
    }
}

TEST(ReminderEditorViewModel, DiscardingClosesAndContinuingKeepsEditing) {
    EditorFixture fixture;
    ReminderEditorViewModel& model = fixture.open();
    model.setTitle(QStringLiteral("Call"));
    model.requestWindowClose();
    // Hiding the confirmation neither closes the window nor clears the title, so the next request
    // is held back again.
    model.setCloseConfirmationVisible(false); // "Continue editing"
    EXPECT_EQ(fixture.closings, 0);
    model.requestWindowClose();
    model.confirmClose(); // "Discard all changes"
    EXPECT_FALSE(model.isCloseConfirmationVisible());
    EXPECT_EQ(fixture.closings, 1);
}

TEST(ReminderEditorViewModel, SignalsFireOnlyOnChangesExceptTheErrorsOnEveryWrite) {
    EditorFixture fixture;
    ReminderEditorViewModel& model = fixture.open();
    // The counters are connected after open(), so the signals sent while loading the lists are not
    // counted.
    Emissions titles(model, &ReminderEditorViewModel::titleChanged);
    Emissions lists(model, &ReminderEditorViewModel::selectedCalendarIdChanged);
    Emissions errors(model, &ReminderEditorViewModel::errorChanged);
    Emissions alerts(model, &ReminderEditorViewModel::isErrorVisibleChanged);
    model.setTitle(QStringLiteral("Call"));
    model.setTitle(QStringLiteral("Call"));
    model.setSelectedCalendarId(model.selectedCalendarId());
    // There is no error to dismiss, yet the error is written and its signal fires once. The alert
    // was already hidden, so its own signal stays silent.
    model.dismissError();
    EXPECT_EQ(titles.count, 1);
    EXPECT_EQ(lists.count, 0);
    EXPECT_EQ(errors.count, 1);
    EXPECT_EQ(alerts.count, 0);
}

TEST(ReminderEditorViewModel, AnswersAfterTheModelIsGoneAreDropped) {
    EditorFixture fixture;
    ReminderEditorViewModel& model = fixture.open();
    model.setTitle(QStringLiteral("Call"));
    model.saveReminder();
    // The model goes away with a creation still under way. From here on the reference above
    // dangles, so the rest of the test goes through the fixture alone.
    fixture.model.reset();
    // The late answer must not reach the destroyed model. The close callback writes to the
    // fixture, which is still alive, so a call would show up in closings.
    fixture.service.heldCreations.back().completed();
    fixture.scheduler->start();
    EXPECT_EQ(fixture.closings, 0);
}

} // namespace
