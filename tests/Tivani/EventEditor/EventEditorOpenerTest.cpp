/*
 * Runs the real editor window through EventEditorOpener and checks when it opens, closes, asks
 * before closing, reloads and comes forward. EventEditorOpenerTest builds an opener over a fixture
 * whose scheduler is run by hand, so a save needs one run before the click, to bring the calendars
 * in, and one after it, to finish the work. EditorInvitationTest adds the real invitation dialogs,
 * with fakes that record what reached the mail program and the file manager. Closed windows go by
 * deferred deletion, which the tests send themselves before they expect a QPointer to be null. A
 * window still open at the end of a test has no parent, so the test deletes it.
 */
#include "Tivani/EventEditor/EventEditorOpener.h"

#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "Tivani/Controls/HighlightedTextInput.h"
#include "Tivani/EventEditor/DesktopInvitationComposer.h"
#include "Tivani/EventEditor/EditorFooter.h"
#include "Tivani/EventEditor/EventEditorView.h"
#include "Tivani/EventEditor/InvitationDialogs.h"
#include "Tivani/EventEditor/InviteOrganizer.h"
#include "Tivani/Windows/HostingViewModelController.h"

#include "RoridoDizi/L10n.h"
#include "platform/filemanager/FileManagerRevealing.h"
#include "platform/mail/EmailComposing.h"

#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/Tivani/ShownWindows.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using test::EditorFixture;
using test::gregorian;
using test::wallTime;

using EditorWindow = HostingViewModelController<EventEditorView>;

const platform::Calendar prague = gregorian("Europe/Prague");
// A Thursday, 09:00 Prague time. Tests that need another moment count from here in seconds, as
// with 3600 for 10:00.
const platform::Date nine = wallTime(prague, 2026, 12, 17, 9);

class EventEditorOpenerTest : public ::testing::Test {
protected:
    // Both lambdas hold this, so the opener must not outlive the test object. Each test keeps it
    // as a local of the test body, which ends first.
    EventEditorOpener opener() {
        EventEditorOpener::Services services;
        services.dependencies = [this] { return fixture_.dependencies(); };
        // Counts the reload requests. A save must raise it to 1, and a discarded editor must leave
        // it at 0.
        services.onSaved = [this] { ++reloads_; };
        return EventEditorOpener(std::move(services));
    }

    // The cast is unchecked, so pass only a live window that came from the opener. A QPointer
    // whose window has gone would give null here.
    static EventEditorViewModel& modelOf(QDialog* window) {
        return *static_cast<EditorWindow*>(window)->viewModel();
    }

    EditorFixture fixture_{prague};
    int reloads_ = 0;
};

// The mail program: takes the mail or not, and keeps what the attachment held.
class FakeMailProgram final : public platform::EmailComposing {
public:
    bool takes = true;
    std::vector<QByteArray> attachments;

    // Reads the file during the call, so a test can look at the contents later whatever has become
    // of the file. A file that can't be opened adds an empty entry, which keeps the size of
    // attachments equal to the number of calls. The entry is added before the answer, so a refused
    // mail is recorded too.
    QCoro::Task<bool> composeEmail(platform::EmailDraft draft) override {
        QFile file(draft.attachmentPath);
        attachments.push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        co_return takes;
    }
};

class FakeFileManager final : public platform::FileManagerRevealing {
public:
    std::vector<QString> shown;
    void showItem(const QString& path) override { shown.push_back(path); }
};

// A new event with an invitee, saved from the window with the real invitation dialogs over
// it; only the mail program, the file manager and the invitations' folder are stand-ins.
class EditorInvitationTest : public EventEditorOpenerTest {
protected:
    EventEditorOpener openerWithDialogs() {
        EventEditorOpener::Services services;
        services.dependencies = [this] {
            EventEditorViewModel::Dependencies dependencies = fixture_.dependencies();
            // Takes out the fixture's recording composer, so that invitations go through the
            // desktop composer built below.
            dependencies.invitationComposer = nullptr;
            return dependencies;
        };
        // The dialogs come from the opener and are handed on as the composer's prompts. The mail
        // program and file manager are shared with the test, which reads what they recorded after
        // the window has gone.
        services.invitationComposer = [this](std::shared_ptr<InvitationDialogs> dialogs) {
            DesktopInvitationComposer::Services composer;
            composer.email = mail_;
            composer.fileManager = fileManager_;
            composer.prompts = std::move(dialogs);
            // Lies inside the temporary directory, so the invite files written by a test disappear
            // together with folder_.
            composer.folder = InviteFileFolder(folder_.filePath(QStringLiteral("invites")));
            return std::make_shared<DesktopInvitationComposer>(std::move(composer));
        };
        services.onSaved = [this] { ++reloads_; };
        return EventEditorOpener(std::move(services));
    }

    // Saves "Plan" in the local calendar with one invitee; true once the window has gone.
    bool saveWithAnInvitee(EventEditorOpener& editors) {
        // An answer with no values in it is still a successful create, which is what the
        // invitation step follows.
        fixture_.service->meetingAnswer = core::MeetingResult{};
        // QPointer turns null when the window is destroyed, and the wait at the end relies on
        // that. A plain pointer would dangle.
        QPointer<QDialog> window = editors.openNew(nine, QStringLiteral("Plan"));
        test::settleLayout(window);
        modelOf(window).setSelectedCalendarId(QStringLiteral("home"));
        modelOf(window).setAttendeesText(QStringLiteral("ana@example.com"));
        // Brings in the calendars before the click, because an editor without a selected calendar
        // has no valid input to save.
        fixture_.scheduler->start();
        window->findChild<EditorFooter*>()->saveButton()->click();
        fixture_.scheduler->start();
        // The invitation may put a dialog up and wait for its answer, so the window need not be
        // gone right after the scheduler run. Events are processed until it is, and a wait that
        // runs out gives false.
        return test::processEventsUntil([&window] {
            // A deleteLater() can stay pending when no exec() loop is running, so deferred deletes
            // are sent explicitly on each pass.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        });
    }

    std::shared_ptr<FakeMailProgram> mail_ = std::make_shared<FakeMailProgram>();
    std::shared_ptr<FakeFileManager> fileManager_ = std::make_shared<FakeFileManager>();
    QTemporaryDir folder_;
};

TEST_F(EventEditorOpenerTest, ANewEventOpensApplicationModalWithItsTypedTitle) {
    EventEditorOpener editors = opener();
    QPointer<QDialog> window = editors.openNew(nine, QStringLiteral("Lunch"));
    ASSERT_TRUE(window);
    test::settleLayout(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window->parentWidget(), nullptr) << "not a child of the popover";
    // Equal minimum and maximum sizes leave the user nothing to resize.
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "a fixed size";
    EXPECT_EQ(modelOf(window).title(), QStringLiteral("Lunch"));
    EXPECT_EQ(modelOf(window).startDate(), nine);
    delete window.data();
}

// The service answers the create with the id "new". The window must then be destroyed rather than
// just hidden, with one event created and one reload asked for.
TEST_F(EventEditorOpenerTest, ASaveClosesTheWindowAndAsksForAReload) {
    fixture_.service->meetingAnswer =
        core::MeetingResult{std::nullopt, QStringLiteral("new"), std::nullopt};
    EventEditorOpener editors = opener();
    QPointer<QDialog> window = editors.openNew(nine, QStringLiteral("Lunch"));
    test::settleLayout(window);
    // Without this run no calendar is selected yet, and the click would find nothing valid to
    // save.
    fixture_.scheduler->start();
    window->findChild<EditorFooter*>()->saveButton()->click();
    fixture_.scheduler->start();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "closed and gone";
    EXPECT_EQ(fixture_.service->createdMeetings.size(), 1u);
    EXPECT_EQ(reloads_, 1);
}

TEST_F(EventEditorOpenerTest, ClosingUnsavedChangesAsksFirstAndDiscardingDoesNotReload) {
    EventEditorOpener editors = opener();
    QPointer<QDialog> window = editors.openNew(nine, std::nullopt);
    test::settleLayout(window);
    // A typed title counts as an unsaved change. Without it the window would be free to close at
    // once.
    modelOf(window).setTitle(QStringLiteral("Draft"));
    window->reject(); // Escape
    // reject() normally hides a dialog. Here it has to be held back while the confirmation is
    // showing.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(modelOf(window).isCloseConfirmationVisible());
    modelOf(window).confirmClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(reloads_, 0);
}

TEST_F(EventEditorOpenerTest, EditingAndDuplicatingStartFromTheEvent) {
    core::EventModel event;
    event.id = QStringLiteral("e1");
    event.title = QStringLiteral("Review");
    event.start = nine;
    // Half an hour, unlike the hour a new event gets, so the duplicate's 1800 seconds can only
    // have come from this event.
    event.end = nine.addingSeconds(1800);
    event.calendar = fixture_.service->calendarList[1];
    EventEditorOpener editors = opener();

    QPointer<QDialog> editing = editors.openEditing(event);
    EXPECT_TRUE(modelOf(editing).isEditing());
    EXPECT_EQ(modelOf(editing).title(), QStringLiteral("Review"));
    // The first editor must go before the duplicate is opened, because an opener with an open
    // editor brings that one forward instead of making another.
    delete editing.data();

    QPointer<QDialog> duplicate = editors.openDuplicate(event);
    // A duplicate takes over the title and times but is a new event, so saving it must not change
    // the one it came from.
    EXPECT_FALSE(modelOf(duplicate).isEditing());
    EXPECT_EQ(modelOf(duplicate).title(), QStringLiteral("Review"));
    EXPECT_EQ(modelOf(duplicate).endDate().secondsSince(modelOf(duplicate).startDate()), 1800);
    delete duplicate.data();
}

// The new-event shortcut or `--action newEvent` pressed again while an editor is open: that
// editor comes forward with what was typed in it, rather than a second one stacking over it.
TEST_F(EventEditorOpenerTest, OpeningAgainBringsTheOpenEditorForwardInsteadOfStackingAnother) {
    // Counts visible editor windows only. The dynamic_cast leaves out other top-level widgets, and
    // each match adds 1 to the count.
    const auto shownEditors = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += dynamic_cast<EditorWindow*>(window) != nullptr && window->isVisible();
        return count;
    };
    EventEditorOpener editors = opener();
    QPointer<QDialog> first = editors.openNew(nine, std::nullopt);
    test::settleLayout(first);
    modelOf(first).setTitle(QStringLiteral("Draft"));

    // Asks for 10:00 this time, so the start still being 09:00 further down proves that the second
    // request left the open editor's fields alone.
    QPointer<QDialog> again = editors.openNew(nine.addingSeconds(3600), std::nullopt);
    test::settleLayout(again);
    EXPECT_EQ(again, first);
    EXPECT_EQ(shownEditors(), 1);
    EXPECT_EQ(modelOf(first).title(), QStringLiteral("Draft"));
    EXPECT_EQ(modelOf(first).startDate(), nine);
    EXPECT_EQ(QApplication::activeWindow(), first.data());

    // Discards the draft directly, with no reject() before it. The deferred delete must then be
    // delivered, or the opener would still have an editor to bring forward.
    modelOf(first).confirmClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first);
    QPointer<QDialog> next = editors.openNew(nine, std::nullopt);
    ASSERT_TRUE(next) << "once it has gone, the action opens a new editor";
    EXPECT_EQ(shownEditors(), 1);
    delete next.data();
}

TEST_F(EditorInvitationTest, TheAnsweredEmailQuestionIsRememberedAndTheSaveGoesOn) {
    EventEditorOpener editors = openerWithDialogs();
    bool asked = false;
    // Set up before the save, because the question appears while saveWithAnInvitee() is still
    // waiting for the window to go.
    test::answerWhenShown<QInputDialog>([&asked](QInputDialog& question) {
        question.findChild<QLineEdit*>()->setText(QStringLiteral("It is me <me@example.com>"));
        question.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        asked = true;
        return true;
    });
    EXPECT_TRUE(saveWithAnInvitee(editors)) << "the save went on and closed the window";
    EXPECT_TRUE(asked);
    EXPECT_EQ(InviteOrganizer(fixture_.preferences).stored(), QStringLiteral("me@example.com"));
    ASSERT_EQ(mail_->attachments.size(), 1u);
    // With an organizer known, the invitation is a request that names that address. Without one it
    // would be published instead.
    EXPECT_TRUE(mail_->attachments[0].contains("METHOD:REQUEST"));
    EXPECT_TRUE(mail_->attachments[0].contains("mailto:me@example.com"));
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(test::shownWindow<QInputDialog>(), nullptr);
}

TEST_F(EditorInvitationTest, AnInvitationNoMailProgramTookIsToldAfterTheWindowHasGone) {
    // Answered in advance, so no organizer question appears and the only dialog to find is the
    // alert.
    InviteOrganizer(fixture_.preferences).answer(QStringLiteral("me@example.com"));
    mail_->takes = false;
    EventEditorOpener editors = openerWithDialogs();
    EXPECT_TRUE(saveWithAnInvitee(editors)) << "the event itself was saved";
    // Gives the alert a chance to appear, as it may come up only after the editor has been
    // destroyed.
    QApplication::processEvents();
    QPointer<QMessageBox> alert = test::shownWindow<QMessageBox>();
    ASSERT_TRUE(alert) << "the alert outlives the editor";
    EXPECT_EQ(alert->text(), core::L10n::text(QStringLiteral("Convite não enviado"),
                                              QStringLiteral("Invitation not sent")));
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("invite.ics")));
    // The invite file is shown in the file manager as well, so the user can still send it by hand.
    ASSERT_EQ(fileManager_->shown.size(), 1u);
    EXPECT_TRUE(fileManager_->shown[0].endsWith(QStringLiteral("/invite.ics")));

    alert->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    // The alert has no editor left to clean it up, so it must delete itself once dismissed.
    EXPECT_TRUE(test::processEventsUntil([&alert] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return alert.isNull();
    })) << "dismissed, it goes";
}

} // namespace
} // namespace orvo::app
