// The main menu's View items and keys over a real agenda window controller.
#include "tests/Tivani/Agenda/AgendaWindowFixture.h"

#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/AgendaWindow.h"
#include "Tivani/App/AgendaMenuHooks.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using test::AgendaWindowFixture;

// Wires the hooks to the controller inherited from the base, which is built before them and
// destroyed after them, so the reference captured here stays valid.
struct HooksFixture : AgendaWindowFixture {
    HooksFixture() {
        hooks = agendaMenuHooks(controller, [this](bool focus) { controller.show(focus); });
    }

    OrvoMenuActions::AgendaWindow hooks;
};

TEST(AgendaMenuHooks, AModeItemBringsTheWindowForwardInThatMode) {
    HooksFixture f;
    EXPECT_EQ(f.hooks.mode(), std::nullopt) << "no model before the window is first shown";

    f.hooks.setMode(QStringLiteral("month"));
    ASSERT_TRUE(f.controller.isWindowVisible());
    EXPECT_EQ(f.controller.viewModel()->mode(), AgendaMode::month);
    EXPECT_EQ(f.hooks.mode(), QStringLiteral("month"));

    // Closing leaves the controller usable: choosing a mode afterwards must show the window again,
    // not just change the model.
    f.controller.window()->close();
    f.hooks.setMode(QStringLiteral("year"));
    EXPECT_TRUE(f.controller.isWindowVisible());
    EXPECT_EQ(f.hooks.mode(), QStringLiteral("year"));

    // An unknown name, here one that differs by a capital, leaves the current mode as it was.
    f.hooks.setMode(QStringLiteral("Year"));
    EXPECT_EQ(f.hooks.mode(), QStringLiteral("year")) << "names are exact";
}

TEST(AgendaMenuHooks, TodayPreviousAndNextMoveTheShownPeriod) {
    HooksFixture f;
    // No model exists yet at this point, so both hooks have to cope without one.
    f.hooks.step(1);
    f.hooks.today();
    EXPECT_FALSE(f.controller.isWindowVisible()) << "they never open the window";

    f.hooks.setMode(QStringLiteral("week"));
    AgendaViewModel& model = *f.controller.viewModel();
    const platform::Date start = model.visibleRange().start;
    f.hooks.step(2);
    // Steps add up from the shown week: +2 gives 14 days, then -1 gives 7. Counting 86400 seconds
    // a day holds only while no clock change falls within these weeks.
    EXPECT_EQ(model.visibleRange().start, start.addingSeconds(14 * 86400));
    f.hooks.step(-1);
    EXPECT_EQ(model.visibleRange().start, start.addingSeconds(7 * 86400));
    f.hooks.today();
    EXPECT_EQ(model.visibleRange().start, start);
}

TEST(AgendaMenuHooks, TheWindowCountsAsActiveOnlyWhileShownAndActive) {
    HooksFixture f;
    EXPECT_FALSE(f.hooks.isActive());
    f.hooks.show(false);
    // The window was shown without focus, so it is made active explicitly.
    QApplication::setActiveWindow(f.controller.window());
    EXPECT_TRUE(f.hooks.isActive());
    f.controller.window()->close();
    EXPECT_FALSE(f.hooks.isActive());
}

} // namespace
} // namespace orvo::app
