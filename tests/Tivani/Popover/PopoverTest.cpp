/*
 * Checks how popovers open, close and hand back their content, using real windows but a replaced
 * environment. The open popovers are shared by the whole program, so each test has to leave that
 * list empty and restore the environment. Time moves only when a test moves it, which matters
 * because a popover closed by losing the activation makes the next show do nothing for a short
 * while.
 */
#include "Tivani/Popover/Popover.h"

#include "Tivani/Popover/PopoverDelegate.h"
#include "Tivani/Popover/PopoverWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using orvo::app::Popover;
using orvo::app::popoverBackgroundOpacity;
using orvo::app::PopoverWindow;
using namespace std::chrono_literals;

namespace {

// Supplies the replaced environment and the helpers to show a popover, press Escape in it and take
// its activation away.
class PopoverClosing : public ::testing::Test {
protected:
    // The clock function reads `now_` through `this`, so this environment must not outlive the
    // fixture; TearDown puts the system's one back.
    void SetUp() override {
        Popover::setEnvironment({
            .now = [this] { return now_; },
            .visibleFrameAt = [](QPointF) { return QRectF(0, 30, 1920, 1050); },
            .cursor = [] { return QPointF(-500, -500); },
            .hasCompositor = [] { return true; },
        });
    }

    void TearDown() override {
        // closeAll passes over pinned popovers, so they are made transient first. Otherwise one
        // left by a failed test would stay open into the next.
        for (const auto& popover : Popover::openPopovers())
            popover->setBehavior(Popover::Behavior::transient);
        Popover::closeAll();
        Popover::setEnvironment(Popover::systemEnvironment());
    }

    // The popover returned is not necessarily open: show can ignore the click, so callers check
    // isOpen.
    std::shared_ptr<Popover> shownPopover(QWidget* content, QPointF at = {960, 29}) {
        auto popover = Popover::make();
        popover->setContent(content);
        popover->show(at);
        return popover;
    }

    // Static, so that it fits the plain function pointer in the table of closing actions.
    // sendEvent delivers the key before it returns.
    static void pressEscape(Popover& popover) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(popover.window(), &escape);
    }

    // Another window of the application takes the activation away from the popover.
    void deactivate(Popover& popover) {
        // activateWindow is only a request to the window system, so the active window is also set
        // directly in Qt, and the resulting events are handled before the check.
        other_.show();
        other_.activateWindow();
        QApplication::setActiveWindow(&other_);
        QApplication::processEvents();
        // A fatal failure here leaves only this helper; the calling test goes on.
        if (popover.window()->isActiveWindow())
            GTEST_FAIL() << "the popover kept the activation";
    }

    std::chrono::steady_clock::time_point now_{std::chrono::hours(1)};
    // The contents belong to the fixture and not to the popovers, so a popover has to release them
    // on closing instead of deleting them with its window.
    QLabel content_{QStringLiteral("Standup at 9:30")};
    QLabel otherContent_{QStringLiteral("Details")};
    QWidget other_;
};

// The click at y = 29 counts as one pixel high, so the window starts just under it at 30, which is
// also the top of the visible frame.
TEST_F(PopoverClosing, OpensBelowTheClickWithItsContent) {
    auto popover = shownPopover(&content_);
    ASSERT_TRUE(popover->isOpen());
    EXPECT_EQ(content_.window(), popover->window());
    EXPECT_EQ(popover->window()->y(), 30);
    EXPECT_EQ(Popover::openPopovers().size(), 1U);
}

// The clock stands still between the cases, so this also shows that closing by Escape or closeAll
// does not make the next show do nothing.
TEST_F(PopoverClosing, EscapeAndCloseAllCloseATransientPopoverButNotAPinnedOne) {
    struct Case {
        const char* what;
        Popover::Behavior behavior;
        void (*close)(Popover&);
        bool staysOpen;
    };
    const Case cases[] = {
        {"Escape closes", Popover::Behavior::transient, pressEscape, false},
        {"Escape leaves a pinned popover", Popover::Behavior::permanent, pressEscape, true},
        {"closeAll closes", Popover::Behavior::transient, [](Popover&) { Popover::closeAll(); },
         false},
        {"closeAll leaves a pinned popover", Popover::Behavior::permanent,
         [](Popover&) { Popover::closeAll(); }, true},
        {"a new popover closes the open one", Popover::Behavior::transient,
         [](Popover&) {
             static QLabel next(QStringLiteral("next"));
             auto popover = Popover::make();
             popover->setContent(&next);
             popover->show({10, 29});
             Popover::closeAll();
         },
         false},
    };
    for (const Case& c : cases) {
        auto popover = shownPopover(&content_);
        popover->setBehavior(c.behavior);
        c.close(*popover);
        EXPECT_EQ(popover->isOpen(), c.staysOpen) << c.what;
        const auto open = Popover::openPopovers();
        // isOpen and the list of open popovers are separate answers, and both have to agree in
        // each case.
        EXPECT_EQ(std::count(open.begin(), open.end(), popover), c.staysOpen ? 1 : 0) << c.what;
        // A pinned popover would survive closeAll and still hold `content_` when the next case
        // starts.
        popover->setBehavior(Popover::Behavior::transient);
        Popover::closeAll();
    }
}

TEST_F(PopoverClosing, LosingActivationClosesUnlessPinned) {
    auto pinned = shownPopover(&content_);
    pinned->setBehavior(Popover::Behavior::permanent);
    deactivate(*pinned);
    EXPECT_TRUE(pinned->isOpen());

    // The pinned popover is closed through closeAll and not by a deactivation, so the show that
    // follows at the same clock time is not ignored.
    pinned->setBehavior(Popover::Behavior::transient);
    Popover::closeAll();
    auto popover = shownPopover(&content_);
    ASSERT_TRUE(popover->isOpen());
    deactivate(*popover);
    EXPECT_FALSE(popover->isOpen());
}

// The limit is 300 ms: at 299 the show counts as part of the click that closed the popover, at 300
// it is a new one. The replaced clock makes both exact without waiting.
TEST_F(PopoverClosing, AClickJustAfterADeactivationCloseOpensNothing) {
    struct Case {
        const char* what;
        std::chrono::milliseconds afterClose;
        bool opens;
    };
    const Case cases[] = {
        {"the same click", 0ms, false},
        {"still the same click", 299ms, false},
        {"a new click", 300ms, true},
        {"a much later click", 5s, true},
    };
    for (const Case& c : cases) {
        auto first = shownPopover(&content_);
        deactivate(*first);
        ASSERT_FALSE(first->isOpen()) << c.what;
        now_ += c.afterClose;
        auto second = shownPopover(&content_);
        EXPECT_EQ(second->isOpen(), c.opens) << c.what;
        // The click after an ignored one opens again.
        auto third = shownPopover(&content_);
        EXPECT_TRUE(third->isOpen()) << c.what;
        Popover::closeAll();
    }
}

TEST_F(PopoverClosing, ClosingAPushedPopoverClosesTheOneItCameFrom) {
    auto main = shownPopover(&content_);
    auto details = Popover::make();
    details->setContent(&otherContent_);
    // Unlike show, which closes the popover already open, push opens a second one beside the given
    // rectangle and keeps the first.
    details->push(QRectF(800, 300, 300, 40));
    ASSERT_TRUE(main->isOpen() && details->isOpen());

    deactivate(*main);
    details->window()->performClose();
    // Handles what is still queued, so closing may be finished from the event loop before both
    // popovers are checked.
    QApplication::processEvents();
    EXPECT_FALSE(details->isOpen());
    EXPECT_FALSE(main->isOpen());
}

TEST_F(PopoverClosing, TheContentOutlivesItsPopoverAndShowsInTheNext) {
    {
        auto popover = shownPopover(&content_);
        Popover::closeAll();
    }
    QApplication::processEvents();
    // Without a parent the label is no longer a child of the old window, and so isn't deleted
    // along with it.
    EXPECT_EQ(content_.parentWidget(), nullptr);
    auto next = shownPopover(&content_);
    EXPECT_TRUE(next->isOpen());
    EXPECT_EQ(content_.window(), next->window());
}

// After the inner block the test holds no reference, yet the window is still there: an open
// popover is kept alive without its caller. Closing then drops that last hold while the key event
// is still being handled.
TEST_F(PopoverClosing, APopoverNobodyElseHoldsClosesSafely) {
    QPointer<PopoverWindow> window;
    {
        auto popover = shownPopover(&content_);
        window = popover->window();
    }
    ASSERT_NE(window, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &escape);
    QApplication::processEvents();
    EXPECT_TRUE(Popover::openPopovers().empty());
    // QPointer turns null when its object is deleted, so this shows that the window is really gone
    // and not just hidden.
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(content_.parentWidget(), nullptr);
}

// Writes down what a popover told it, in order.
struct RecordingDelegate : orvo::app::PopoverDelegate {
    void popoverWillShow(Popover&) override { calls.push_back("willShow"); }
    void popoverDidShow(Popover&) override { calls.push_back("didShow"); }
    void popoverWillClose(Popover&) override { calls.push_back("willClose"); }
    void popoverDidClose(Popover&) override { calls.push_back("didClose"); }
    std::vector<std::string> calls;
};

// The second show finds the popover open, so it moves the same window and the delegate hears
// willShow and didShow only once. The delegate is declared before the popover and so outlives this
// test's reference to it.
TEST_F(PopoverClosing, TellsItsDelegateAndOnlyMovesWhenPresentedAgain) {
    RecordingDelegate delegate;
    auto popover = Popover::make();
    popover->setContent(&content_);
    popover->setDelegate(&delegate);
    popover->show({960, 29});
    PopoverWindow* window = popover->window();
    popover->show({100, 29});
    EXPECT_EQ(popover->window(), window);
    // 100.5 is the centre of the one-pixel anchor, and window positions are whole numbers, hence
    // the rounding: a width of 81 gives 100.5 - 40.5 = 60.
    EXPECT_EQ(window->x(), qRound(100.5 - window->width() / 2.0));
    EXPECT_EQ(Popover::openPopovers().size(), 1U);
    Popover::closeAll();
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"willShow", "didShow", "willClose", "didClose"}));
}

// Level 0 is opaque and higher levels let more through, up to 5; level 9 gives the same as 5.
// Without a compositor the background stays opaque at any level, since nothing could blend it with
// what lies behind.
TEST(PopoverBackground, FollowsTheTransparencyLevelOnlyWithACompositor) {
    EXPECT_EQ(popoverBackgroundOpacity(0, true), 1.0);
    EXPECT_LT(popoverBackgroundOpacity(5, true), popoverBackgroundOpacity(1, true));
    EXPECT_EQ(popoverBackgroundOpacity(9, true), popoverBackgroundOpacity(5, true));
    EXPECT_EQ(popoverBackgroundOpacity(5, false), 1.0);
}

} // namespace
