/*
 * Opens the event details in a popover beside a row and checks where it appears, who keeps it
 * alive and that saving outlasts it. Opening, closing and the file dialog all work through the
 * event loop, so the tests process events until a condition holds. The popover's surroundings are
 * replaced for each test and put back afterwards.
 */
#include "Tivani/Main/EventDetailsPopover.h"

#include "Tivani/EventDetails/EventDetailsViewController.h"
#include "Tivani/People/ShareEventButton.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Popover/PopoverWindow.h"

#include "RoridoDizi/L10n.h"

#include "tests/Tivani/EventDetails/EventDetailsFixture.h"
#include "tests/Tivani/ShownWindows.h"
#include "tests/support/AsyncTestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::test::EventDetailsFixture;

namespace {

// Gives each test a details fixture and a fixed popover environment. That environment is shared by
// all popovers, so a test must not leave one open for the next.
class EventDetailsPopoverTest : public ::testing::Test {
public:
    // The clock, the screen area and the cursor are fixed, so placement does not depend on the
    // machine. The cursor lies outside the screen area, away from any popover.
    void SetUp() override {
        Popover::setEnvironment({
            .now = [] { return std::chrono::steady_clock::time_point(std::chrono::hours(1)); },
            .visibleFrameAt = [](QPointF) { return QRectF(0, 30, 1920, 1050); },
            .cursor = [] { return QPointF(-500, -500); },
            .hasCompositor = [] { return true; },
        });
    }
    // The popovers are closed and pending events handled while the test environment is still in
    // place; only then does the system one return. The dialog attribute is reset here rather than
    // in the save test, so that it is restored even if an assertion ends that test early.
    void TearDown() override {
        for (const auto& popover : Popover::openPopovers())
            popover->setBehavior(Popover::Behavior::transient);
        Popover::closeAll();
        QApplication::processEvents();
        Popover::setEnvironment(Popover::systemEnvironment());
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    }

    // Looks at the last popover in the open list and gives null when none is open or its content
    // is of another type. That makes it usable as a waiting condition.
    static EventDetailsViewController* shownDetails() {
        const auto open = Popover::openPopovers();
        return open.empty() ? nullptr
                            : qobject_cast<EventDetailsViewController*>(open.back()->content());
    }

    EventDetailsFixture fixture;
};

TEST_F(EventDetailsPopoverTest, OpensTheDetailsLeftOfTheRowAndDropsThemOnClose) {
    const auto model = fixture.make(EventDetailsFixture::event(
        orvo::core::EventType::event(orvo::core::EventStatus::accepted)));
    const QRectF row(1500, 200, 300, 40);
    showEventDetailsPopover(model, nullptr, row, true);
    ASSERT_TRUE(orvo::test::processEventsUntil([] { return shownDetails() != nullptr; }));
    // A QPointer turns null when its object is destroyed, which lets the test watch the details go
    // without keeping them alive.
    QPointer<EventDetailsViewController> details(shownDetails());
    EXPECT_EQ(details->viewModel(), model);
    {
        // The inner block ends this handle before the popovers are closed, so the test itself does
        // not hold on to one.
        const auto popover = Popover::openPopovers().back();
        EXPECT_EQ(popover->behavior(), Popover::Behavior::transient);
        ASSERT_TRUE(popover->window());
        EXPECT_LE(popover->window()->geometry().right(), row.left())
            << "beside the row, left of it";
    }

    Popover::closeAll();
    EXPECT_TRUE(orvo::test::processEventsUntil([&details] { return details.isNull(); }))
        << "the details go with their popover";
}

TEST_F(EventDetailsPopoverTest, SaveAsWritesTheFileThoughThePopoverClosesUnderItsDialog) {
    // Qt's own file dialog, which the test can fill in.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("saved.ics"));
    const auto model = fixture.make(EventDetailsFixture::event(
        orvo::core::EventType::event(orvo::core::EventStatus::accepted)));
    showEventDetailsPopover(model, nullptr, QRectF(1500, 200, 300, 40), true);
    ASSERT_TRUE(orvo::test::processEventsUntil([] { return shownDetails() != nullptr; }));
    QPointer<EventDetailsViewController> details(shownDetails());
    auto* share = details->findChild<ShareEventButton*>();
    ASSERT_NE(share, nullptr);
    QAction* saveAs = nullptr;
    // The menu entry is found by its localized text, so the lookup works whether the user's
    // language is Portuguese or English.
    for (QAction* action : share->menu()->actions())
        if (action->text() ==
            orvo::core::L10n::text(QStringLiteral("Salvar como…"), QStringLiteral("Save as…")))
            saveAs = action;
    ASSERT_NE(saveAs, nullptr);

    bool closedUnderIt = false;
    bool answered = false;
    // Returning false asks to be called again, true ends the answering. The first call closes the
    // popover, later ones wait until the details are destroyed, and only then is the dialog filled
    // in. The save therefore has to finish without the controller that started it.
    orvo::test::answerWhenShown<QFileDialog>([&](QFileDialog& dialog) {
        if (!closedUnderIt) {
            // The dialog took the focus, so the transient popover closes.
            closedUnderIt = true;
            Popover::closeAll();
            return false;
        }
        if (details)
            return false;
        // These are the object names inside Qt's own dialog, which is why native dialogs were
        // switched off before it opened.
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Save)
            ->click();
        answered = true;
        return true;
    });
    // The answer above must be in place before this, since it is what fills in and closes the
    // dialog.
    saveAs->trigger();
    EXPECT_TRUE(orvo::test::processEventsUntil([&path] { return QFile::exists(path); }))
        << "the file is written after the details have gone";
    EXPECT_TRUE(closedUnderIt);
    EXPECT_TRUE(answered);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("BEGIN:VCALENDAR"));
}

TEST_F(EventDetailsPopoverTest, NoModelOpensNothing) {
    showEventDetailsPopover(nullptr, nullptr, QRectF(10, 10, 1, 1), false);
    // Events are processed before the check, so a popover that opened with a delay would be
    // noticed too.
    QApplication::processEvents();
    EXPECT_TRUE(Popover::openPopovers().empty());
}

} // namespace
