/*
 * Builds the event editor over a fixture's fake calendar service and checks that the view and its
 * model stay in step, from typing and toggling to saving, closing and error dialogs. Each test
 * makes its own fixture, then a model from it, then the view or a window hosting it, so
 * destruction runs the other way round and the view goes first. Work put on the fixture's
 * scheduler is run by scheduler->start(), which is why the tests call it between an action and the
 * checks that depend on it. A parameterised suite saves pictures in a light and a dark scheme, and
 * the last tests use real windows for focus, Return and short screens.
 */
#include "Tivani/EventEditor/EventEditorView.h"

#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "Tivani/Controls/HighlightedTextInput.h"
#include "Tivani/EditorSections/CalendarPicker.h"
#include "Tivani/EditorSections/DateTimeInput.h"
#include "Tivani/EventEditor/EditorBasics.h"
#include "Tivani/EventEditor/EditorFooter.h"
#include "Tivani/EventEditor/EditorHeader.h"
#include "Tivani/EventEditor/EditorNotesRow.h"
#include "Tivani/EventEditor/EditorNotesTextView.h"
#include "Tivani/EventEditor/EditorScrollArea.h"
#include "Tivani/EventEditor/EditorTextFieldRow.h"
#include "Tivani/CalendarService/UnexpectedError.h"
#include "Tivani/Windows/HostingViewModelController.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Settings/OrvoToggle.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using platform::Calendar;
using platform::Date;
using test::EditorFixture;
using test::gregorian;
using test::wallTime;

// Constants at namespace scope are initialised from top to bottom within a file, so this has to
// stay above nine, which is computed from it.
const Calendar prague = gregorian("Europe/Prague");
const Date nine = wallTime(prague, 2026, 12, 17, 9);

// The id follows the calendar: a calendar whose id starts with "ms:" gives the event "ms:e1", any
// other gives "e1", so event and calendar agree on their source. The event runs 3600 seconds, from
// 9:00 to 10:00. With recurring set, the flag and the weekly rule are filled in together; without
// it the event carries neither.
core::EventModel storedEvent(const core::CalendarModel& calendar, bool recurring = false) {
    core::EventModel event;
    event.id = calendar.id.startsWith(QStringLiteral("ms:")) ? QStringLiteral("ms:e1")
                                                             : QStringLiteral("e1");
    event.title = QStringLiteral("Revisão trimestral");
    event.start = nine;
    event.end = nine.addingSeconds(3600);
    event.calendar = calendar;
    event.location = QStringLiteral("Sala 4");
    event.notes = QStringLiteral("Pauta: números do trimestre");
    event.hasRecurrenceRules = recurring;
    if (recurring)
        event.recurrence = core::EventRecurrence::weekly();
    return event;
}

// Sends one key press per character straight to the widget, so neither focus nor a visible window
// is needed. The key code is 0 and only the text carries the character, which is enough for a text
// field to insert it. sendEvent delivers before it returns, so the field holds the whole text
// afterwards.
void typeText(QWidget* target, const QString& text) {
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(target, &press);
    }
}

// Keeps the order in which the box returns its buttons, so a caller that compares against a fixed
// list has to sort first.
QStringList buttonTexts(const QMessageBox* box) {
    QStringList texts;
    for (const QAbstractButton* button : box->buttons())
        texts << button->text();
    return texts;
}

// Matches the whole text exactly, case included. The result is nullptr when no button has that
// text or when the one that does is not a QPushButton.
QPushButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

TEST(EventEditorView, ANewEventOffersEveryFieldAndTypingReachesTheModel) {
    EditorFixture fixture(prague);
    std::shared_ptr<EventEditorViewModel> model = fixture.make(nine);
    EventEditorView view(model);
    EXPECT_EQ(view.findChild<EditorHeader*>()->title(), QStringLiteral("New Event"));
    EXPECT_TRUE(view.calendarPicker()->isEnabled());
    EXPECT_EQ(view.calendarPicker()->selectedCalendarTitle(), QStringLiteral("Personal"));
    EXPECT_TRUE(view.urlRow()->isEnabled());
    EXPECT_FALSE(view.notesRow()->textView()->isReadOnly());
    EXPECT_FALSE(view.footer()->isSaveEnabled()) << "no title yet";

    // Typed into the field rather than set on the model, so the check on the model's title covers
    // the path from view to model. Footer and model are read after the scheduler has run.
    typeText(view.titleInput()->field(), QStringLiteral("Lunch"));
    fixture.scheduler->start();
    EXPECT_EQ(model->title(), QStringLiteral("Lunch"));
    EXPECT_TRUE(view.footer()->isSaveEnabled());

    // Picks the calendar through its menu action, as a click would, then checks both ends: the id
    // in the model and the title shown in the picker.
    for (QAction* action : view.calendarPicker()->calendarMenu()->actions())
        if (action->text() == QStringLiteral("Work"))
            action->trigger();
    EXPECT_EQ(model->selectedCalendarId(), QStringLiteral("work"));
    EXPECT_EQ(view.calendarPicker()->selectedCalendarTitle(), QStringLiteral("Work"));
}

TEST(EventEditorView, AnEventOfTheMicrosoftSourceKeepsItsCalendarLinkAndNotes) {
    EditorFixture fixture(prague);
    // Entry 2 of the fixture's calendar list stands for the Microsoft source here; the tests of
    // ordinary events use entries 0 and 1.
    std::shared_ptr<EventEditorViewModel> model =
        fixture.make(nine, storedEvent(fixture.service->calendarList[2]));
    EventEditorView view(model);
    EXPECT_EQ(view.findChild<EditorHeader*>()->title(), QStringLiteral("Edit event"));
    EXPECT_FALSE(view.calendarPicker()->isEnabled());
    EXPECT_FALSE(view.urlRow()->isEnabled());
    EXPECT_TRUE(view.notesRow()->textView()->isReadOnly());
    EXPECT_EQ(view.notesRow()->textView()->toPlainText(),
              QStringLiteral("Pauta: números do trimestre"));
    // The hint is found by its text among all labels of the view, and one visible match is enough.
    // isVisibleTo asks whether the label would show if the view did; isVisible would be false for
    // every label, since the view itself is never shown.
    bool hintShown = false;
    for (const QLabel* label : view.findChildren<QLabel*>())
        hintShown |= label->text() == QStringLiteral("To edit the description, use Outlook.") &&
                     label->isVisibleTo(&view);
    EXPECT_TRUE(hintShown);
}

TEST(EventEditorView, AllDayHidesTheTimesAndABackwardRangeMarksBothDatesAndBlocksSave) {
    EditorFixture fixture(prague);
    std::shared_ptr<EventEditorViewModel> model = fixture.make(nine);
    EventEditorView view(model);
    // A title is set first so that Save is enabled before the range turns backward. Only then does
    // the later disabled state say something about the dates.
    model->setTitle(QStringLiteral("Trip"));
    fixture.scheduler->start();
    EXPECT_TRUE(view.footer()->isSaveEnabled());

    view.allDayToggle()->click();
    EXPECT_TRUE(model->isAllDay());
    EXPECT_FALSE(view.startInput()->timeField()->isVisibleTo(&view));
    EXPECT_FALSE(view.endInput()->timeField()->isVisibleTo(&view));

    // Goes back 2 * 86,400 = 172,800 seconds, two whole days. The end then lies on an earlier day
    // as well as at an earlier instant, which matters because all-day ranges are about days.
    model->setEndDate(model->startDate().addingSeconds(-2 * 86'400));
    EXPECT_TRUE(view.startInput()->isInvalid());
    EXPECT_TRUE(view.endInput()->isInvalid());
    EXPECT_FALSE(view.footer()->isSaveEnabled());
    EXPECT_FALSE(view.footer()->triggerDefault()) << "Return does nothing";

    // The range is still backward at this point; the time fields come back with the toggle alone.
    view.allDayToggle()->click();
    EXPECT_TRUE(view.startInput()->timeField()->isVisibleTo(&view));
}

TEST(EventEditorView, TheDiscardQuestionKeepsOrClosesTheWindow) {
    EditorFixture fixture(prague);
    std::shared_ptr<EventEditorViewModel> model = fixture.make(nine);
    QWidget window;
    // The window is the view's parent and deletes it, hence the plain new. Being declared after
    // the model, the window goes first at the end of the test.
    auto* view = new EventEditorView(model, &window);
    model->setTitle(QStringLiteral("Unsaved"));
    fixture.scheduler->start();

    // False means the window may not close yet: the unsaved title makes the model ask first, and
    // the view answers that by opening its dialog.
    EXPECT_FALSE(model->requestWindowClose());
    QMessageBox* box = view->openDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    // Asked also when the user quits the program, where no click on Cancel came before it.
    EXPECT_EQ(box->text(), QStringLiteral("Discard all changes"));
    buttonNamed(box, QStringLiteral("Continue editing"))->click();
    EXPECT_FALSE(model->isCloseConfirmationVisible());
    EXPECT_EQ(fixture.closes, 0);
    EXPECT_EQ(model->title(), QStringLiteral("Unsaved"));

    // Asks a second time to show that the first answer left the question available. The dialog is
    // fetched again instead of reusing box, which belonged to the question already answered.
    EXPECT_FALSE(model->requestWindowClose());
    buttonNamed(view->openDialog(), QStringLiteral("Discard all changes"))->click();
    EXPECT_EQ(fixture.closes, 1);
}

TEST(EventEditorView, TheScopeQuestionSavesWithTheAnswerOrLeavesEverythingInPlace) {
    // An empty sent means that nothing may reach the service. For Cancel the loop below therefore
    // expects 0 updates and 0 closes, and for the other two answers 1 update with the given scope
    // and 1 close.
    struct Case {
        const char* button;
        std::optional<core::EventDeletionScope> sent;
    };
    const Case cases[] = {
        {"Cancel", std::nullopt},
        {"This event only", core::EventDeletionScope::thisEvent},
        {"This and future events", core::EventDeletionScope::futureEvents},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.button);
        EditorFixture fixture(prague);
        fixture.service->writesAnswer = true;
        std::shared_ptr<EventEditorViewModel> model =
            fixture.make(nine, storedEvent(fixture.service->calendarList[0], true));
        QWidget window;
        auto* view = new EventEditorView(model, &window);
        model->setTitle(QStringLiteral("Revisão 2"));
        // The question has to be open as soon as the click returns, since the dialog is read
        // before the scheduler runs. The save itself is checked only after the scheduler has run.
        view->footer()->saveButton()->click();
        ASSERT_NE(view->openDialog(), nullptr);
        EXPECT_EQ(view->openDialog()->text(), QStringLiteral("This is a repeating event"));
        buttonNamed(view->openDialog(), QString::fromUtf8(row.button))->click();
        fixture.scheduler->start();
        EXPECT_FALSE(model->isScopeChoiceVisible());
        // An assertion rather than an expectation, because updates[0] is read next and must exist.
        ASSERT_EQ(fixture.service->updates.size(), row.sent ? 1u : 0u);
        // The if and else need no braces around EXPECT_EQ: gtest writes its macros so that a
        // following else still belongs to this if.
        if (row.sent)
            EXPECT_EQ(fixture.service->updates[0].scope, *row.sent);
        else
            EXPECT_EQ(model->title(), QStringLiteral("Revisão 2"));
        EXPECT_EQ(fixture.closes, row.sent ? 1 : 0);
    }
}

TEST(EventEditorView, AnErrorOffersOutlookWhenTheModelCanAndOkAnswersReturn) {
    // Both passes use the same account, calendar and failure and differ only in the Teams switch,
    // so the extra button can come from nothing else.
    for (const bool teams : {false, true}) {
        SCOPED_TRACE(teams ? "Teams meeting" : "plain event");
        EditorFixture fixture(prague);
        fixture.service->account = core::MicrosoftAccount{
            QStringLiteral("Me"), QStringLiteral("me@contoso.com"), std::nullopt};
        fixture.service->teamsCalendars = {QStringLiteral("home")};
        // Held as an exception_ptr so the service can be given the failure ahead of time. Its
        // message is what the dialog has to show word for word.
        fixture.service->meetingFailure =
            std::make_exception_ptr(UnexpectedError(QStringLiteral("The store refused")));
        std::shared_ptr<EventEditorViewModel> model = fixture.make(nine);
        QWidget window;
        auto* view = new EventEditorView(model, &window);
        model->setTitle(QStringLiteral("Plan"));
        model->setTeamsMeeting(teams);
        model->saveEvent();
        fixture.scheduler->start();
        QMessageBox* box = view->openDialog();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("The store refused"));
        // Written in sorted order to match the sorted list below: "OK" comes before "Open in
        // Outlook" because after the shared O, a capital K sorts before a small p.
        const QStringList expected =
            teams ? QStringList{QStringLiteral("OK"), QStringLiteral("Open in Outlook")}
                  : QStringList{QStringLiteral("OK")};
        // The order on screen is the platform's; both are there and OK is the default.
        QStringList shown = buttonTexts(box);
        shown.sort();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("OK"));
        // The default button is the one Return presses in a dialog. Clicking it has to clear both
        // the visible flag and the stored error, so the two cannot disagree afterwards.
        box->defaultButton()->click();
        EXPECT_FALSE(model->isErrorVisible());
        EXPECT_FALSE(model->error().has_value());
    }
}

// The name ends up in two places, the picture's file name and the test's own name. gtest accepts
// only letters, digits and underscores in the latter, and the names must differ from each other.
struct Appearance {
    const char* name;
    kit::OrvoColorScheme scheme;
};

class EventEditorScreenshot : public ::testing::TestWithParam<Appearance> {
protected:
    // Runs before the test body, so the scheme is already in force when the view is built. It is
    // set on an instance shared by the whole application, not on one view.
    void SetUp() override {
        kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    // Keeps the pictures of the two schemes apart: "editor-new" becomes "editor-new-light" in one
    // run and "editor-new-dark" in the other.
    QString name(const char* what) const {
        return QLatin1String(what) + u'-' + QLatin1String(GetParam().name);
    }
};

TEST_P(EventEditorScreenshot, NewEvent) {
    EditorFixture fixture(prague);
    std::shared_ptr<EventEditorViewModel> model = fixture.make(nine);
    EventEditorView view(model);
    // Makes Qt fill the view with its palette's background before it paints, so the picture has a
    // backdrop of its own.
    view.setAutoFillBackground(true);
    typeText(view.titleInput()->field(), QStringLiteral("Lunch with Ana tomorrow at 1pm"));
    fixture.scheduler->start();
    test::saveScreenshot(&view, test::kitTestOutputDirectory(), name("editor-new"));
}

TEST_P(EventEditorScreenshot, EditedMicrosoftEvent) {
    EditorFixture fixture(prague);
    std::shared_ptr<EventEditorViewModel> model =
        fixture.make(nine, storedEvent(fixture.service->calendarList[2]));
    EventEditorView view(model);
    view.setAutoFillBackground(true);
    test::saveScreenshot(&view, test::kitTestOutputDirectory(), name("editor-edited-microsoft"));
}

TEST_P(EventEditorScreenshot, InvalidAllDayRange) {
    EditorFixture fixture(prague);
    std::shared_ptr<EventEditorViewModel> model = fixture.make(nine);
    EventEditorView view(model);
    view.setAutoFillBackground(true);
    model->setTitle(QStringLiteral("Viagem"));
    model->setAllDay(true);
    // Three days back, 259,200 seconds, so the picture shows the dates in their invalid state.
    model->setEndDate(model->startDate().addingSeconds(-3 * 86'400));
    fixture.scheduler->start();
    test::saveScreenshot(&view, test::kitTestOutputDirectory(), name("editor-invalid-all-day"));
}

TEST_P(EventEditorScreenshot, ScopeDialog) {
    EditorFixture fixture(prague);
    std::shared_ptr<EventEditorViewModel> model =
        fixture.make(nine, storedEvent(fixture.service->calendarList[0], true));
    EventEditorView view(model);
    view.setAutoFillBackground(true);
    test::settleLayout(&view);
    model->setTitle(QStringLiteral("Revisão 2"));
    // No scheduler run is needed before the dialog is read, because the scope question opens
    // within saveEvent. The error picture below does need one, since its failure comes out of the
    // save itself.
    model->saveEvent();
    ASSERT_NE(view.openDialog(), nullptr);
    test::saveScreenshot(view.openDialog(), test::kitTestOutputDirectory(),
                         name("editor-scope-dialog"));
}

TEST_P(EventEditorScreenshot, ErrorWithOpenInOutlook) {
    EditorFixture fixture(prague);
    fixture.service->account = core::MicrosoftAccount{
        QStringLiteral("Me"), QStringLiteral("me@contoso.com"), std::nullopt};
    fixture.service->teamsCalendars = {QStringLiteral("home")};
    fixture.service->meetingFailure =
        std::make_exception_ptr(core::MicrosoftAuthError::consentRequired(QString()));
    std::shared_ptr<EventEditorViewModel> model = fixture.make(nine);
    EventEditorView view(model);
    view.setAutoFillBackground(true);
    test::settleLayout(&view);
    model->setTitle(QStringLiteral("Planning"));
    model->saveEvent();
    fixture.scheduler->start();
    // Only the presence of a dialog is asserted here; its text and buttons are left to the
    // picture.
    ASSERT_NE(view.openDialog(), nullptr);
    test::saveScreenshot(view.openDialog(), test::kitTestOutputDirectory(),
                         name("editor-error-outlook"));
}

// Runs each TEST_P of this suite twice, under names such as
// Appearances/EventEditorScreenshot.NewEvent/light. gtest expands the suite when the tests start,
// so the TEST_P defined further down is included although it comes after this line.
INSTANTIATE_TEST_SUITE_P(Appearances, EventEditorScreenshot,
                         ::testing::Values(Appearance{"light", kit::OrvoColorScheme::light},
                                           Appearance{"dark", kit::OrvoColorScheme::dark}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace orvo::app

namespace orvo::app {
namespace {

TEST(EventEditorView, TheCalendarPickerGrowsWhenTheCalendarsArriveAfterOpening) {
    EditorFixture fixture(prague);
    auto model = std::make_shared<EventEditorViewModel>(
        nine, storedEvent(fixture.service->calendarList[1]), fixture.dependencies(), false);
    HostingViewModelController<EventEditorView> window(model);
    window.setResizable(false);
    // The order is the point of the test: the window is shown and laid out first, and only then
    // does the scheduler run, so the picker already has a width when its content changes. The
    // second settleLayout gives the layout the chance to apply the new size hint before the widths
    // are compared.
    window.show();
    test::settleLayout(&window);
    fixture.scheduler->start();
    test::settleLayout(&window);
    CalendarPicker* picker = window.findChild<CalendarPicker*>();
    EXPECT_EQ(picker->selectedCalendarTitle(), QStringLiteral("Work"));
    // At least its own preferred width means that the calendar's title is not cut short.
    EXPECT_GE(picker->width(), picker->sizeHint().width());
}

// Return goes through the window's own key handling here, as a user's does: the shortcut
// override asked of the focused field first, then the key itself.
TEST(EventEditorView, ReturnSavesFromTheOneLineFieldsAndStartsALineInTheNotes) {
    using Field = QWidget* (*)(EventEditorView&);
    struct Case {
        const char* what;
        // A function instead of a pointer, because every case builds a new window and the widget
        // does not exist yet when the table is written. The lambdas capture nothing, so they
        // convert to this plain function type.
        Field field;
        bool saves;
    };
    const Case cases[] = {
        {"the title", [](EventEditorView& view) -> QWidget* { return view.titleInput()->field(); },
         true},
        {"the location",
         [](EventEditorView& view) -> QWidget* { return view.locationRow()->field(); }, true},
        {"the notes", [](EventEditorView& view) -> QWidget* { return view.notesRow()->textView(); },
         false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EditorFixture fixture(prague);
        fixture.service->meetingAnswer = core::MeetingResult{};
        auto model = std::make_shared<EventEditorViewModel>(nine, std::nullopt,
                                                            fixture.dependencies(), true);
        HostingViewModelController<EventEditorView> window(model);
        window.show();
        // Qt gives keyboard focus only within the active window. Without this, setFocus would
        // merely be remembered and focusWidget would not return the field.
        QApplication::setActiveWindow(&window);
        test::settleLayout(&window);
        fixture.scheduler->start();
        auto& view = static_cast<EventEditorView&>(*window.rootView());
        HighlightedTextField* title = view.titleInput()->field();
        title->setFocus();
        // The title is filled in for every case, the notes included. With Save known to be
        // enabled, zero meetings in the notes case shows that Return stayed in the text and not
        // that saving was impossible.
        QTest::keyClicks(title, QStringLiteral("Lunch"));
        fixture.scheduler->start();
        ASSERT_TRUE(view.footer()->isSaveEnabled());

        QWidget* field = row.field(view);
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_Return);
        fixture.scheduler->start();
        EXPECT_EQ(fixture.service->createdMeetings.size(), row.saves ? 1u : 0u);
        EXPECT_EQ(title->text(), QStringLiteral("Lunch")) << "the title stays one line";
        if (!row.saves) {
            // The notes start empty, and one Return splits them into two empty lines, which
            // toPlainText joins with a single line break.
            EXPECT_EQ(view.notesRow()->textView()->toPlainText(), QStringLiteral("\n"));
        }
    }
}

// Invitees, a custom repeat with its end and further alerts: cards taller than the test
// screen (800 pixels high, as tall as a laptop's less its panel).
void growTallerThanTheScreen(EventEditorViewModel& model, const EditorFixture& fixture) {
    model.setTitle(QStringLiteral("Planning with ana@example.com and bo@example.com"));
    model.basics().openCustom();
    model.basics().setEndKind(EditorBasics::EndKind::afterCount, model.startDate(), prague);
    // Adds four alerts on top of whatever the model starts with, since height is all that counts
    // here.
    for (int alert = 0; alert < 4; ++alert)
        model.basics().addAlert(EventAlert::tenMinutesBefore);
    // Runs the scheduler but does not lay anything out. A caller whose window is already open has
    // to call settleLayout afterwards before it measures.
    fixture.scheduler->start();
}

// The editor as the opener makes it: a window the user cannot resize, shown and settled.
class ShortScreenEditor {
public:
    explicit ShortScreenEditor(EditorFixture& fixture)
        : model_(std::make_shared<EventEditorViewModel>(nine, std::nullopt, fixture.dependencies(),
                                                        true)),
          window_(model_) {
        // Run before the window is shown, so its first size is computed from a model that has
        // already done its initial work.
        fixture.scheduler->start();
        window_.setResizable(false);
    }

    EventEditorViewModel& model() { return *model_; }
    HostingViewModelController<EventEditorView>& window() { return window_; }
    EventEditorView& view() { return static_cast<EventEditorView&>(*window_.rootView()); }
    // The screen without panels and docks, which is the area the window has to fit in.
    QRect available() { return window_.screen()->availableGeometry(); }
    // Kept apart from the constructor so that a test can make the cards grow either before or
    // after the window opens.
    void show() {
        window_.show();
        test::settleLayout(&window_);
    }

private:
    // Has to stay declared before window_: members are initialised in this order and window_ is
    // built from the model. They are destroyed in reverse, so the window goes first.
    std::shared_ptr<EventEditorViewModel> model_;
    HostingViewModelController<EventEditorView> window_;
};

// Whether the cards grow before the window opens or while it is open (its first size is then
// centred on the screen and it grows downwards), the window ends inside the screen with Cancel
// and Save on it, and the cards scroll up and down between the header and the footer.
TEST(EventEditorView, OnAShortScreenTheCardsScrollAndCancelAndSaveStayOnIt) {
    struct Case {
        const char* story;
        bool growsWhileOpen;
    };
    for (const Case& row : {Case{"taller when it opens", false}, Case{"grows while open", true}}) {
        SCOPED_TRACE(row.story);
        EditorFixture fixture(prague);
        ShortScreenEditor editor(fixture);
        if (!row.growsWhileOpen)
            growTallerThanTheScreen(editor.model(), fixture);
        editor.show();
        if (row.growsWhileOpen) {
            // Guards the premise of this case. If the window already filled the screen, the growth
            // that follows would prove nothing.
            ASSERT_LT(editor.window().frameGeometry().height(), editor.available().height())
                << "the window first opens shorter than the screen";
            growTallerThanTheScreen(editor.model(), fixture);
            test::settleLayout(&editor.window());
        }

        EventEditorView& view = editor.view();
        const QRect available = editor.available();
        // The size hint is what the cards ask for, not what the scroll area grants them, so it
        // exceeds the screen even when the window fits.
        ASSERT_GT(view.column()->sizeHint().height(), available.height())
            << "the cards alone are taller than the screen";
        // Includes the title bar and borders, so the decorations have to fit on the screen too,
        // not just the content.
        const QRect frame = editor.window().frameGeometry();
        EXPECT_TRUE(available.contains(frame))
            << "the window is " << frame.height() << " pixels high at " << frame.top();
        for (QPushButton* button : {view.footer()->cancelButton(), view.footer()->saveButton()}) {
            // Two checks, because each misses what the other finds: a button can be laid out
            // beyond the window's edge and so be cut off, or lie inside a window that itself runs
            // past the screen.
            const QRect inWindow(button->mapTo(&editor.window(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(editor.window().rect().contains(inWindow)) << button->text().toStdString();
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_TRUE(available.contains(onScreen)) << button->text().toStdString();
        }
        const EditorScrollArea* cards = view.cardsArea();
        EXPECT_TRUE(cards->verticalScrollBar()->isVisible());
        EXPECT_GT(cards->verticalScrollBar()->maximum(), 0) << "the cards scroll";
        EXPECT_EQ(cards->horizontalScrollBar()->maximum(), 0) << "nothing scrolls sideways";
    }
}

// Whether it lies inside the scroll area's viewport, where the user sees it.
bool isShownIn(const EditorScrollArea& area, const QWidget& widget) {
    // Maps into the viewport, so the scroll position is already taken off. With a viewport 600
    // high, a widget 40 high at 850 in the cards lands at 650 when scrolled by 200, out of sight,
    // and at 550 when scrolled by 300, in sight. The whole widget has to fit; a partly visible one
    // counts as hidden.
    const QRect inViewport(widget.mapTo(area.viewport(), QPoint(0, 0)), widget.size());
    return area.viewport()->rect().contains(inViewport);
}

// Focus moving by the keyboard to a field out of sight brings it into sight: backwards from
// Cancel to the last field of the cards, and back to the title at the top.
TEST(EventEditorView, FocusMovingToAFieldOutOfSightScrollsItIntoView) {
    EditorFixture fixture(prague);
    ShortScreenEditor editor(fixture);
    growTallerThanTheScreen(editor.model(), fixture);
    editor.show();
    // Tab moves and focusWidget work only in an active window, and activation may come some time
    // after show.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor.window()));
    EventEditorView& view = editor.view();
    const EditorScrollArea& cards = *view.cardsArea();
    // Starting from the very top is what makes a later value above 0 proof that the focus change
    // scrolled the cards.
    ASSERT_EQ(cards.verticalScrollBar()->value(), 0);

    view.footer()->cancelButton()->setFocus(Qt::TabFocusReason);
    // Shift+Tab arrives in Qt as Key_Backtab with the Shift modifier. The field it reaches is read
    // from the application instead of being named, so the test follows the tab order even when the
    // last card changes.
    QTest::keyClick(view.footer()->cancelButton(), Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* below = QApplication::focusWidget();
    ASSERT_NE(below, nullptr);
    ASSERT_TRUE(cards.widget()->isAncestorOf(below)) << below->metaObject()->className();
    EXPECT_GT(cards.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(isShownIn(cards, *below)) << below->metaObject()->className();

    view.titleInput()->field()->setFocus(Qt::TabFocusReason);
    // Exactly 0, not merely less than before: going back to the title has to bring the cards all
    // the way to the top.
    EXPECT_EQ(cards.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(isShownIn(cards, *view.titleInput()));
}

// Scrolled half-way: the cards pass under a header and above a footer that stay put, on the
// editor's own background.
TEST_P(EventEditorScreenshot, ScrolledOnAShortScreen) {
    EditorFixture fixture(prague);
    ShortScreenEditor editor(fixture);
    growTallerThanTheScreen(editor.model(), fixture);
    editor.show();
    QScrollBar* scrollBar = editor.view().cardsArea()->verticalScrollBar();
    // The cards are taller than the screen, so the maximum is above 0 and half of it leaves
    // content hidden at both ends.
    scrollBar->setValue(scrollBar->maximum() / 2);
    // Takes the whole window, unlike the pictures of the bare view, so that header, cards and
    // footer appear at the size the short screen forces on them.
    test::saveScreenshot(&editor.window(), test::kitTestOutputDirectory(),
                         name("editor-short-screen-scrolled"));
}

} // namespace
} // namespace orvo::app
