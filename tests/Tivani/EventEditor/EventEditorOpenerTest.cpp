#include "Tivani/EventEditor/EventEditorOpener.h"

#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "Tivani/Controls/HighlightedTextInput.h"
#include "Tivani/EventEditor/EditorFooter.h"
#include "Tivani/EventEditor/EventEditorView.h"
#include "Tivani/Windows/HostingViewModelController.h"

#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using test::EditorFixture;
using test::gregorian;
using test::wallTime;

using EditorWindow = HostingViewModelController<EventEditorView>;

const platform::Calendar prague = gregorian("Europe/Prague");
const platform::Date nine = wallTime(prague, 2026, 12, 17, 9);

class EventEditorOpenerTest : public ::testing::Test {
protected:
    EventEditorOpener opener() {
        EventEditorOpener::Services services;
        services.dependencies = [this] { return fixture_.dependencies(); };
        services.onSaved = [this] { ++reloads_; };
        return EventEditorOpener(std::move(services));
    }

    static EventEditorViewModel& modelOf(QDialog* window) {
        return *static_cast<EditorWindow*>(window)->viewModel();
    }

    EditorFixture fixture_{prague};
    int reloads_ = 0;
};

TEST_F(EventEditorOpenerTest, ANewEventOpensApplicationModalWithItsTypedTitle) {
    EventEditorOpener editors = opener();
    QPointer<QDialog> window = editors.openNew(nine, QStringLiteral("Lunch"));
    ASSERT_TRUE(window);
    test::settleLayout(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window->parentWidget(), nullptr) << "not a child of the popover";
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "a fixed size";
    EXPECT_EQ(modelOf(window).title(), QStringLiteral("Lunch"));
    EXPECT_EQ(modelOf(window).startDate(), nine);
    delete window.data();
}

TEST_F(EventEditorOpenerTest, ASaveClosesTheWindowAndAsksForAReload) {
    fixture_.service->meetingAnswer =
        core::MeetingResult{std::nullopt, QStringLiteral("new"), std::nullopt};
    EventEditorOpener editors = opener();
    QPointer<QDialog> window = editors.openNew(nine, QStringLiteral("Lunch"));
    test::settleLayout(window);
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
    modelOf(window).setTitle(QStringLiteral("Draft"));
    window->reject(); // Escape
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
    event.end = nine.addingSeconds(1800);
    event.calendar = fixture_.service->calendarList[1];
    EventEditorOpener editors = opener();

    QPointer<QDialog> editing = editors.openEditing(event);
    EXPECT_TRUE(modelOf(editing).isEditing());
    EXPECT_EQ(modelOf(editing).title(), QStringLiteral("Review"));
    delete editing.data();

    QPointer<QDialog> duplicate = editors.openDuplicate(event);
    EXPECT_FALSE(modelOf(duplicate).isEditing());
    EXPECT_EQ(modelOf(duplicate).title(), QStringLiteral("Review"));
    EXPECT_EQ(modelOf(duplicate).endDate().secondsSince(modelOf(duplicate).startDate()), 1800);
    delete duplicate.data();
}

} // namespace
} // namespace orvo::app
