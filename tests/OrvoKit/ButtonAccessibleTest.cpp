/*
 * Drives buttons through their accessible interface, as an assistive tool does, and checks that
 * the program sees ordinary clicks. The fixture installs ButtonAccessible first; the tests then
 * fetch a widget's interface from QAccessible, ask for an action and run the event loop until its
 * effect shows. Waiting is part of the pattern, because an action may take effect only after
 * doAction has returned.
 */
#include "OrvoKit/Accessibility/ButtonAccessible.h"

#include "OrvoKit/Settings/OrvoToggle.h"
#include "OrvoKit/Settings/OrvoToggleRow.h"
#include "tests/support/AsyncTestSupport.h"

#include <QAccessible>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using orvo::kit::ButtonAccessible;
using orvo::kit::OrvoToggle;
using orvo::kit::OrvoToggleRow;
using orvo::test::processEventsUntil;

namespace {

// The suite's set-up runs once, before its first test. Qt keeps the interface it has made for a
// widget, so installing after the first query would leave that widget with the old one.
struct Installed : ::testing::Test {
    static void SetUpTestSuite() { ButtonAccessible::install(); }
};

// The widget must have an accessible interface: the result of the query is used unchecked.
QAccessibleActionInterface* actions(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->actionInterface();
}

// An assistive tool's action reaches code that follows clicks: switches, check boxes, chips,
// and buttons made checkable after they were made (their interface may exist already).
TEST_F(Installed, TheMainActionClicksTheButton) {
    struct Case {
        const char* name;
        // A factory, so that each widget is made inside the loop and owned there by the
        // unique_ptr.
        std::function<QAbstractButton*()> make;
        bool checkable;
        QAccessible::Role role;
    } cases[] = {
        {"switch", [] { return new OrvoToggle; }, true, QAccessible::CheckBox},
        {"check box", [] { return new QCheckBox(QStringLiteral("&Flag")); }, true,
         QAccessible::CheckBox},
        {"chip", [] { return new QPushButton(QStringLiteral("Mon")); }, true,
         QAccessible::CheckBox},
        {"radio button", [] { return new QRadioButton(QStringLiteral("One")); }, true,
         QAccessible::RadioButton},
        {"push button", [] { return new QPushButton(QStringLiteral("Save")); }, false,
         QAccessible::Button},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QAbstractButton> button(c.make());
        // Queried before setCheckable on purpose: role and actions have to follow the button's
        // present state. The chip is a plain QPushButton and must read as a check box once it is
        // checkable.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button.get());
        ASSERT_NE(accessible, nullptr);
        button->setCheckable(c.checkable);
        int clicks = 0;
        QObject::connect(button.get(), &QAbstractButton::clicked, [&clicks] { ++clicks; });
        EXPECT_EQ(accessible->role(), c.role);
        // The first name in the list is the main action, the one a tool offers by default.
        const QString main = accessible->actionInterface()->actionNames().value(0);
        EXPECT_EQ(main, c.checkable ? QAccessibleActionInterface::toggleAction()
                                    : QAccessibleActionInterface::pressAction());
        accessible->actionInterface()->doAction(main);
        EXPECT_TRUE(processEventsUntil([&clicks] { return clicks > 0; }));
        // The wait ends at the first click; this rules out that one action has clicked twice.
        EXPECT_EQ(clicks, 1);
        // The buttons start unchecked, so one click leaves a checkable one checked and the push
        // button unchecked: both times the value of c.checkable.
        EXPECT_EQ(button->isChecked(), c.checkable);
        EXPECT_EQ(accessible->state().checked, c.checkable);
    }
}

TEST_F(Installed, ASettingsSwitchToggledByAScreenReaderReportsTheChange) {
    OrvoToggleRow row(QStringLiteral("Show week numbers"), std::nullopt, false);
    // Optional, to tell "no signal yet" from "reported off". The row starts off, so one toggle has
    // to report true.
    std::optional<bool> reported;
    QObject::connect(&row, &OrvoToggleRow::toggled, [&reported](bool on) { reported = on; });
    auto* toggle = row.findChild<OrvoToggle*>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(toggle)->text(QAccessible::Name),
              QStringLiteral("Show week numbers"));
    actions(toggle)->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(processEventsUntil([&reported] { return reported.has_value(); }));
    EXPECT_EQ(reported, std::optional<bool>(true));
}

TEST_F(Installed, ADisabledButtonIgnoresTheAction) {
    QCheckBox box(QStringLiteral("Off &limits"));
    box.setEnabled(false);
    actions(&box)->doAction(QAccessibleActionInterface::toggleAction());
    // The condition never holds, so this runs events for the full 300 ms and gives a delayed click
    // the time to show up. The result is false by design and not looked at.
    processEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(box.isChecked());
    // The "&" in the button's text marks its shortcut letter and must not be read out.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&box)->text(QAccessible::Name),
              QStringLiteral("Off limits"));
}

// The tool's request is answered before the menu runs its own event loop.
TEST_F(Installed, AButtonWithAMenuOpensItAfterAnswering) {
    QPushButton share(QStringLiteral("Share"));
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    // setMenu does not take ownership; the menu stays a local of this test.
    share.setMenu(&menu);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&share);
    EXPECT_EQ(accessible->role(), QAccessible::ButtonMenu);
    EXPECT_TRUE(accessible->state().hasPopup);
    bool shown = false;
    // The menu runs its own loop: a timer is what gets to close it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&menu, &shown] {
        // The first ticks may come before the menu has opened, so they do nothing and the timer
        // tries again.
        if (menu.isVisible()) {
            shown = true;
            menu.close();
        }
    });
    // Started before the action, since nothing after the menu's own loop begins would run until
    // the menu closes.
    closer.start(20);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    // Still closed right after doAction: opening waits for the event loop, which the next line
    // runs.
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(processEventsUntil([&shown] { return shown; }));
}

TEST_F(Installed, ToolButtonsKeepQtsInterface) {
    QToolButton tool;
    // The cast gives null when the interface is of another class, here the one Qt makes for tool
    // buttons.
    EXPECT_EQ(dynamic_cast<ButtonAccessible*>(QAccessible::queryAccessibleInterface(&tool)),
              nullptr);
}

} // namespace
