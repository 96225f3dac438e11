/*
 * Drives a real toolbar inside a plain window and checks what comes of it in the model, in the
 * recorded editor openings or in widget geometry. Input goes in through the child widgets or
 * through model setters, so both directions of the wiring are covered. Checks on visibility and
 * focus need the window shown first, because Qt reports a child as visible or focused only when
 * its window is on screen or active. The shrinking title is also tested by itself, with no window
 * around it.
 */
#include "tests/Tivani/Agenda/AgendaTestFixture.h"
#include "tests/support/TestEnvironment.h"

#include "Tivani/Agenda/AgendaToolbar.h"
#include "Tivani/Agenda/AgendaWindow.h"
#include "Tivani/Agenda/BusyIndicator.h"
#include "Tivani/Agenda/QuickEntryBox.h"
#include "Tivani/Agenda/ShrinkingTitle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using orvo::app::AgendaMode;
using orvo::app::AgendaToolbar;
using orvo::app::ShrinkingTitle;
using orvo::platform::Date;
using orvo::test::AgendaModelFixture;

namespace {

struct ToolbarFixture : AgendaModelFixture {
    ToolbarFixture() {
        // Records each title as passed, so a call without a title stays distinct from one with
        // empty text.
        editor.openEditor = [this](Date, std::optional<QString> title) { opened.push_back(title); };
        window.resize(900, 120);
    }
    AgendaToolbar& toolbar() {
        // Built on first use and owned by the window through Qt parenting, so nothing deletes it
        // here. The window is a member of the derived struct and is destroyed before the base
        // fixture, taking the toolbar with it.
        if (!toolbar_)
            toolbar_ = new AgendaToolbar(model(), &window);
        return *toolbar_;
    }
    void showWindow() {
        // The window has no layout, so the toolbar gets its size by hand. A test that wants
        // another width must resize the window before this call.
        toolbar().resize(window.size());
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    QWidget window;
    std::vector<std::optional<QString>> opened;

private:
    AgendaToolbar* toolbar_ = nullptr;
};

} // namespace

TEST(AgendaToolbar, CreateShowsForAnyTextButBlanksOpenNothing) {
    ToolbarFixture f;
    f.showWindow();
    QLineEdit* field = f.toolbar().quickEntry()->field();
    QPushButton* create = f.toolbar().quickEntry()->createButton();
    EXPECT_FALSE(create->isVisible());
    field->setText(QStringLiteral("  "));
    // setText does not emit textEdited, so the signal is sent by hand to stand for typing.
    Q_EMIT field->textEdited(field->text());
    EXPECT_TRUE(create->isVisible());
    create->click();
    EXPECT_TRUE(f.opened.empty());
    EXPECT_EQ(f.model().quickEntryText(), QStringLiteral("  "));
    field->setText(QStringLiteral(" Lunch at 1 "));
    Q_EMIT field->textEdited(field->text());
    Q_EMIT field->returnPressed();
    // Exactly one entry also proves that the earlier click on blanks recorded nothing.
    ASSERT_EQ(f.opened.size(), 1U);
    EXPECT_EQ(f.opened.front(), QStringLiteral("Lunch at 1"));
    EXPECT_TRUE(field->text().isEmpty());
}

TEST(AgendaToolbar, FieldsAreCappedAndThePlaceholderAddressIsAtExampleCom) {
    ToolbarFixture f;
    EXPECT_EQ(f.toolbar().quickEntry()->field()->maxLength(), 4096);
    EXPECT_EQ(f.toolbar().searchField()->maxLength(), 256);
    // The closing quote is part of the match, so a longer domain that merely starts with
    // example.com would fail.
    EXPECT_TRUE(f.toolbar().quickEntry()->field()->placeholderText().contains(QStringLiteral("@example.com\"")));
    EXPECT_EQ(f.toolbar().searchField()->width(), AgendaToolbar::searchWidth);
}

TEST(AgendaToolbar, TheQuickEntryBorderShowsTheKeyboardFocus) {
    ToolbarFixture f;
    f.window.setFocusPolicy(Qt::StrongFocus);
    f.showWindow();
    f.window.setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(f.toolbar().quickEntry()->showsFocus());
    f.toolbar().quickEntry()->field()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f.toolbar().quickEntry()->showsFocus());
    f.toolbar().searchField()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(f.toolbar().quickEntry()->showsFocus());
}

TEST(AgendaToolbar, FocusRequestsBecomeFocusOnceAndAreCleared) {
    ToolbarFixture f;
    f.toolbar();
    f.model().setFocusQuickEntry(true); // before the toolbar is on screen
    EXPECT_TRUE(f.model().focusQuickEntry());
    f.showWindow();
    EXPECT_FALSE(f.model().focusQuickEntry());
    EXPECT_TRUE(f.toolbar().quickEntry()->field()->hasFocus());

    f.model().setFocusSearch(true);
    // No events are processed in between: once the toolbar is visible, the request must be served
    // and cleared inside the setter call.
    EXPECT_FALSE(f.model().focusSearch());
    EXPECT_TRUE(f.toolbar().searchField()->hasFocus());
}

TEST(AgendaToolbar, PickerNavigationAndSearchDriveTheModel) {
    ToolbarFixture f;
    f.showWindow();
    f.toolbar().modeButton(AgendaMode::month)->click();
    EXPECT_EQ(f.model().mode(), AgendaMode::month);
    EXPECT_TRUE(f.toolbar().modeButton(AgendaMode::month)->isChecked());
    const Date anchor = f.model().anchor();
    f.toolbar().nextButton()->click();
    // The comparison is exact, so moving on must land on this very second, not merely somewhere in
    // April.
    EXPECT_EQ(f.model().anchor(), f.at(2026, 4, 11, 10, 20) .addingSeconds(45));
    f.toolbar().todayButton()->click();
    EXPECT_EQ(f.model().anchor(), anchor);
    EXPECT_EQ(f.toolbar().title()->text(), QStringLiteral("March 2026"));
    f.toolbar().searchField()->setText(QStringLiteral("dentist"));
    EXPECT_EQ(f.model().searchText(), QStringLiteral("dentist"));
    int opened = 0;
    // Replaces the fixture's recorder; a call with a title adds 0, so a count of 1 means one
    // opening without a title.
    f.editor.openEditor = [&opened](Date, std::optional<QString> title) { opened += title ? 0 : 1; };
    f.toolbar().newEventButton()->click();
    EXPECT_EQ(opened, 1);
}

TEST(AgendaToolbar, TheWheelTurnsOnlyWhileAVisibleLoadRuns) {
    ToolbarFixture f;
    f.showWindow();
    EXPECT_FALSE(f.toolbar().busyIndicator()->isVisible());
    f.service->holdEvents = true;
    f.model().load(false);
    EXPECT_TRUE(f.toolbar().busyIndicator()->isVisible());
    // Running the held callback is what finishes the load, so both states of the indicator can be
    // checked without timing.
    f.service->heldEvents.back()();
    EXPECT_FALSE(f.toolbar().busyIndicator()->isVisible());
}

// At the window's smallest width the mode names stay whole and the title is shown (shrunk if
// need be), in every mode; typing a first letter or focusing the search moves nothing.
TEST(AgendaToolbar, AtTheSmallestWidthNothingIsCutAndNothingMoves) {
    ToolbarFixture f;
    f.window.resize(orvo::app::AgendaWindow::minimumFrameSize.width(), 120);
    f.showWindow();
    for (const AgendaMode mode : orvo::app::allAgendaModes) {
        f.model().setMode(mode);
        QApplication::processEvents();
        for (auto* button : f.window.findChildren<QPushButton*>()) {
            // property() returns an invalid value where none was set, which leaves out push
            // buttons that don't pick a mode.
            if (button->property("mode").isValid()) {
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << button->text().toStdString();
            }
        }
        // A day's long title may lose its end at this width, never most of itself.
        const ShrinkingTitle* title = f.toolbar().title();
        // Integer arithmetic rounds the limit down: a title of 29 characters must show at least 58
        // / 3 = 19.
        if (mode == AgendaMode::day)
            EXPECT_GE(title->shownText().size(), title->text().size() * 2 / 3)
                << title->shownText().toStdString();
        else
            EXPECT_EQ(title->shownText(), title->text()) << title->text().toStdString();
    }
    QWidget* quickEntry = f.toolbar().quickEntry();
    QLineEdit* search = f.toolbar().searchField();
    const QRect searchBefore = search->geometry();
    const QRect entryBefore = quickEntry->geometry();
    f.toolbar().quickEntry()->field()->setText(QStringLiteral("L"));
    search->setFocus();
    search->setText(QStringLiteral("planning"));
    QApplication::processEvents();
    // Geometry covers position as well as size, so a field that keeps its width but slides
    // sideways also fails.
    EXPECT_EQ(search->geometry(), searchBefore);
    EXPECT_EQ(quickEntry->geometry(), entryBefore);
}

TEST(ShrinkingTitle, ShrinksToSevenTenthsBeforeCuttingTheEnd) {
    ShrinkingTitle title;
    title.setText(QStringLiteral("Wednesday, September 30, 2026"));
    const int full = title.sizeHint().width();
    title.resize(full, title.sizeHint().height());
    EXPECT_DOUBLE_EQ(title.scale(), 1.0);
    EXPECT_EQ(title.shownText(), title.text());
    title.resize(static_cast<int>(full * 0.8), title.height());
    // The cast drops part of a pixel, so the ratio is not exactly 0.8: a full width of 203 gives
    // 162, or about 0.798.
    EXPECT_NEAR(title.scale(), 0.8, 0.02);
    EXPECT_EQ(title.shownText(), title.text());
    title.resize(static_cast<int>(full * 0.5), title.height());
    // Half the width would need a scale of 0.5, below the floor, so the scale stops there and the
    // text loses its end to an ellipsis. The tooltip still carries the whole title.
    EXPECT_DOUBLE_EQ(title.scale(), ShrinkingTitle::smallestScale);
    EXPECT_TRUE(title.shownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(title.toolTip(), title.text());
}
