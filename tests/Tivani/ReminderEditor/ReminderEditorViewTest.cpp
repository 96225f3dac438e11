/*
 * Drives the editor's widgets and its window over the fake calendar service and checks that view
 * and model follow each other. PageFixture uses a scheduler that runs work in place, so the lists
 * are loaded before the view is built and a settled save shows its effect at once. The tests act
 * through the child widgets, by clicks or by emitting their edit signals, and then read the model,
 * or go the other way. The parameterised tests at the end save pictures of the page, the alert and
 * the menus under a forced light and dark scheme.
 */
#include "Tivani/ReminderEditor/ReminderEditorView.h"

#include "Tivani/CalendarService/UnexpectedError.h"
#include "Tivani/EditorSections/CalendarPicker.h"
#include "Tivani/EditorSections/DateTimeInput.h"
#include "Tivani/EventDetails/ContextMenu.h"
#include "Tivani/EventEditor/EditorFooter.h"
#include "Tivani/EventEditor/EditorNotesTextView.h"
#include "Tivani/ReminderEditor/ReminderEditorWindow.h"
#include "Tivani/ReminderEditor/ReminderOptionsViewModel.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Settings/OrvoToggle.h"
#include "platform/rx/ImmediateScheduler.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/Tivani/EventDetails/EventMenuFixture.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QDateEdit>
#include <QTimeEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using orvo::app::ContextMenu;
using orvo::app::ContextMenuSource;
using orvo::app::ReminderAction;
using orvo::app::ReminderEditorView;
using orvo::app::ReminderEditorViewModel;
using orvo::app::ReminderEditorWindow;
using orvo::app::ReminderOptionsViewModel;
using orvo::core::CalendarColor;
using orvo::core::CalendarModel;
using orvo::kit::OrvoApplicationAppearance;
using orvo::kit::OrvoColorScheme;
using orvo::platform::Date;
namespace rx = orvo::platform::rx;

namespace {

const Date due = Date::fromSecondsSince1970(1'772'445'600); // 2026-03-02 10:00 UTC

// All lists belong to one account here, since the grouping by account is not what these tests look
// at.
CalendarModel list(const char* id, const char* title, CalendarColor color) {
    CalendarModel model;
    model.id = QString::fromLatin1(id);
    model.title = QString::fromLatin1(title);
    model.account.title = QStringLiteral("Home");
    model.colorValue = color;
    return model;
}

// A page over a model whose lists answer at once.
struct PageFixture {
    // Used by reference in the model, so it is declared first and destroyed last.
    orvo::test::FakeCalendarService service;
    std::shared_ptr<ReminderEditorViewModel> model;
    std::unique_ptr<ReminderEditorView> view;

    PageFixture() {
        service.reminderLists = {
            list("home/errands", "Errands",
                 CalendarColor::named(CalendarColor::Named::systemOrange)),
            list("home/chores", "Chores", CalendarColor::srgb(0.2, 0.6, 0.3, 1))};
        // The lists have already arrived when this constructor returns, so the view starts with a
        // filled picker and a selected list.
        model = std::make_shared<ReminderEditorViewModel>(due, service,
                                                          rx::ImmediateScheduler::instance());
        view = std::make_unique<ReminderEditorView>(model);
    }
};

TEST(ReminderEditorView, SaveFollowsTheTitleAndIsOffWhileSaving) {
    PageFixture page;
    EXPECT_FALSE(page.view->footer()->isSaveEnabled());
    page.view->titleField()->setText(QStringLiteral("  "));
    // QLineEdit emits textEdited for typing but not for setText(), so the signal is sent by hand
    // after the text is set. Without it the model would not learn of the change.
    Q_EMIT page.view->titleField()->textEdited(QStringLiteral("  "));
    EXPECT_FALSE(page.view->footer()->isSaveEnabled());
    page.view->titleField()->setText(QStringLiteral("Call"));
    Q_EMIT page.view->titleField()->textEdited(QStringLiteral("Call"));
    EXPECT_EQ(page.model->title(), QStringLiteral("Call"));
    EXPECT_TRUE(page.view->footer()->isSaveEnabled());
    // Returns whether the default button acted. The fake service holds the creation, so the model
    // is still saving afterwards: the button goes off and a second trigger returns false, which
    // leaves one new reminder.
    EXPECT_TRUE(page.view->footer()->triggerDefault());
    EXPECT_FALSE(page.view->footer()->isSaveEnabled());
    EXPECT_FALSE(page.view->footer()->triggerDefault());
    EXPECT_EQ(page.service.newReminders.size(), 1u);
}

TEST(ReminderEditorView, TheSwitchAndTheNotesWriteTheModel) {
    PageFixture page;
    // Clicked like a user would, so that the switch reports the change itself. The last lines of
    // this test check the other direction, from the model to the switch.
    page.view->allDaySwitch()->click();
    EXPECT_TRUE(page.model->isAllDay());
    Q_EMIT page.view->notesView()->textEdited(QStringLiteral("Bring the forms"));
    EXPECT_EQ(page.model->notes(), QStringLiteral("Bring the forms"));
    page.model->setAllDay(false);
    EXPECT_FALSE(page.view->allDaySwitch()->isChecked());
}

TEST(ReminderEditorView, AllDayHidesTheTimeAtOnceAndTheModelKeepsIt) {
    PageFixture page;
    // isVisible() is true when the widget and its parents are shown, so without this the check of
    // the time field would fail before the switch is touched.
    page.view->show();
    ASSERT_NE(page.view->dueDateInput(), nullptr);
    EXPECT_TRUE(page.view->dueDateInput()->timeField()->isVisible());
    page.view->allDaySwitch()->click();
    EXPECT_FALSE(page.view->dueDateInput()->timeField()->isVisible());
    // The time is hidden but not lost: the due date still has its 10:00 UTC, so turning all-day
    // off again can bring it back.
    EXPECT_EQ(page.model->dueDate(), due);
    // 86400 seconds are one day; an edited date has to reach the model while the time field is
    // hidden too.
    Q_EMIT page.view->dueDateInput()->dateEdited(due.addingSeconds(86400));
    EXPECT_EQ(page.model->dueDate(), due.addingSeconds(86400));
}

TEST(ReminderEditorView, ThePickerShowsTheListsAndAChoiceRecoloursTheCircle) {
    PageFixture page;
    orvo::app::CalendarPicker* picker = page.view->listPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->calendarSections(), page.model->calendarSections());
    // Errands comes first in the service's answer, but the lists are shown by title, so Chores is
    // the one selected at the start.
    EXPECT_EQ(picker->selectedCalendarTitle(), QStringLiteral("Chores"));
    // Stands for a choice in the popup. The picker's own title and colour are read afterwards,
    // because they have to come back by way of the model.
    Q_EMIT picker->calendarChosen(QStringLiteral("home/errands"));
    EXPECT_EQ(page.model->selectedCalendarId(), QStringLiteral("home/errands"));
    EXPECT_EQ(picker->selectedCalendarTitle(), QStringLiteral("Errands"));
    EXPECT_EQ(picker->selectedCalendarColor(),
              CalendarColor::named(CalendarColor::Named::systemOrange));
}

TEST(ReminderEditorView, TheConfirmationFollowsTheModelAndItsDiscardCloses) {
    PageFixture page;
    int closings = 0;
    page.model->onCloseConfirmed = [&closings] { ++closings; };
    page.view->show();
    page.model->setTitle(QStringLiteral("Call"));
    // The typed title is what makes the model refuse and raise the confirmation.
    EXPECT_FALSE(page.model->requestWindowClose());
    QMessageBox* box = page.view->closeConfirmation();
    ASSERT_NE(box, nullptr);
    // Asked also when the user quits the program, where no click on Cancel came before it.
    EXPECT_EQ(box->text(), QStringLiteral("Discard all changes"));
    QStringList buttons;
    for (QAbstractButton* button : box->buttons())
        buttons << button->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Continue editing")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Discard all changes")));

    // The escape button is the one Qt presses for the Escape key, so this shows that Escape keeps
    // the editor open.
    box->escapeButton()->click();
    EXPECT_FALSE(page.model->isCloseConfirmationVisible());
    EXPECT_EQ(closings, 0);

    page.model->requestWindowClose();
    // Fetched again because the first box was dismissed; the old pointer must not be used for the
    // second request.
    box = page.view->closeConfirmation();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QStringLiteral("Discard all changes"))
            button->click();
    EXPECT_EQ(closings, 1);
    // No box may stay behind once the model has let the window go.
    EXPECT_EQ(page.view->closeConfirmation(), nullptr);
}

TEST(ReminderEditorView, TheAlertShowsTheErrorAsPlainTextAndOkDismissesIt) {
    PageFixture page;
    page.view->show();
    page.model->setTitle(QStringLiteral("Call"));
    page.model->saveReminder();
    // The alert is up as soon as this returns, since the scheduler runs the failure in place; no
    // events have to be processed first.
    page.service.heldCreations.front().failure(
        std::make_exception_ptr(orvo::app::UnexpectedError(QStringLiteral("<b>Store</b> failed"))));
    QMessageBox* box = page.view->errorAlert();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("<b>Store</b> failed"));
    // The message holds tags on purpose. With automatic format detection Qt could render them as
    // rich text; here they have to appear as written.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("OK"));
    box->defaultButton()->click();
    EXPECT_FALSE(page.model->isErrorVisible());
    EXPECT_FALSE(page.model->error().has_value());
    EXPECT_EQ(page.model->title(), QStringLiteral("Call"));
}

TEST(ReminderEditorWindow, EscapeAsksTheModelAndASaveClosesTheWindow) {
    orvo::test::FakeCalendarService service;
    service.reminderLists = {list("home/chores", "Chores", CalendarColor::clear)};
    // The window is watched through a QPointer, which turns null when the object is deleted; a
    // plain pointer could not show that at the end.
    QPointer<ReminderEditorWindow::Controller> window =
        ReminderEditorWindow::open(due, service, rx::ImmediateScheduler::instance());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window->width(), 380);
    window->viewModel()->setTitle(QStringLiteral("Call"));
    // Qt calls reject() when Escape is pressed in a dialog. With a typed title it has to leave the
    // window open and raise the confirmation instead.
    window->reject(); // Escape
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->viewModel()->isCloseConfirmationVisible());
    window->viewModel()->setCloseConfirmationVisible(false);
    window->viewModel()->saveReminder();
    service.heldCreations.front().completed();
    // The window does not have to be gone when the save is answered; events are processed until
    // its deletion is seen.
    EXPECT_TRUE(orvo::test::processEventsUntil([&window] { return window.isNull(); }));
}

// The name becomes part of both the test's name and the picture's file name, so it has to be
// unique among the values below and hold nothing but letters, digits or underscores.
struct Appearance {
    const char* name;
    OrvoColorScheme scheme;
};

class ReminderEditorScreens : public ::testing::TestWithParam<Appearance> {
protected:
    // Forced before the test body builds its widgets. The setting belongs to a shared instance, so
    // TearDown has to lift it or the scheme would carry over into later tests.
    void SetUp() override {
        OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    void TearDown() override {
        OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
    }
    QString name(const char* screen) const {
        // For example "empty" under the dark scheme gives "empty-dark", so the two runs do not
        // overwrite each other's pictures.
        return QString::fromLatin1(screen) + u'-' + QString::fromLatin1(GetParam().name);
    }
    void save(QWidget* widget, const char* screen) const {
        orvo::test::saveScreenshot(widget, orvo::test::kitTestOutputDirectory(), name(screen));
    }
};

TEST_P(ReminderEditorScreens, EmptyFilledAndAllDay) {
    PageFixture page;
    // The pictures are written out for people to look at; nothing in this test compares them. The
    // width check is the same 380 that the window test expects.
    save(page.view.get(), "empty");
    EXPECT_EQ(page.view->width(), 380);
    page.model->setTitle(QStringLiteral("Call the accountant about the quarterly taxes"));
    page.model->setNotes(
        QStringLiteral("Bring the signed forms.\nAsk about the new invoice rules."));
    page.model->setSelectedCalendarId(QStringLiteral("home/errands"));
    save(page.view.get(), "filled");
    page.model->setAllDay(true);
    save(page.view.get(), "all-day");
}

TEST_P(ReminderEditorScreens, ErrorAlert) {
    PageFixture page;
    page.service.reminderListsFailure = std::make_exception_ptr(
        orvo::app::UnexpectedError(QStringLiteral("No reminders calendar with write access")));
    // The fixture has already loaded its lists without trouble, so the failure set above takes
    // effect with a new model. The view is then replaced as well, because the first one was built
    // for the old model.
    page.model = std::make_shared<ReminderEditorViewModel>(due, page.service,
                                                           rx::ImmediateScheduler::instance());
    page.view = std::make_unique<ReminderEditorView>(page.model);
    page.view->show();
    ASSERT_NE(page.view->errorAlert(), nullptr);
    save(page.view.get(), "error-page");
    // The alert is a window of its own and would not be part of the page's picture, so it is saved
    // separately.
    save(page.view->errorAlert(), "error-alert");
}

TEST_P(ReminderEditorScreens, MenusOfAnOpenAndACompletedReminder) {
    orvo::test::EventMenuFixture fixture;
    // The menu is saved once for an open and once for a completed reminder, in files with
    // different names.
    for (const bool completed : {false, true}) {
        auto reminder =
            orvo::test::EventMenuFixture::event(orvo::core::EventType::reminder(completed));
        reminder.calendar.colorValue = CalendarColor::named(CalendarColor::Named::systemOrange);
        // The dummy observer ignores what is chosen, because these menus are shown and saved but
        // no entry is triggered.
        auto model = ReminderOptionsViewModel::make(reminder, fixture.services(),
                                                    ContextMenuSource::calendar,
                                                    rx::Observer<ReminderAction>::dummy());
        ASSERT_NE(model, nullptr);
        auto menu = std::make_unique<ContextMenu>(model);
        menu->popup(QPoint(20, 20));
        save(menu.get(), completed ? "menu-completed" : "menu-open");
        menu->close();
    }
}

// The last argument names the runs by scheme instead of by number, as in "ErrorAlert/dark", so a
// failure shows at once which appearance it belongs to.
INSTANTIATE_TEST_SUITE_P(Appearances, ReminderEditorScreens,
                         ::testing::Values(Appearance{"light", OrvoColorScheme::light},
                                           Appearance{"dark", OrvoColorScheme::dark}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
