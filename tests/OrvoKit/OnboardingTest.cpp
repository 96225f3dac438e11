/*
 * Covers the introduction a user sees at first start: the stored flag that decides whether it
 * shows, the controller that opens and closes its panel, the chrome around the content, and the
 * buttons, permission rows and step dots inside. The controller takes a builder function, calls it
 * on show() and wraps the result in a new panel. A close coming from outside is announced later,
 * through the event loop, so those tests must process events before they count signals. The
 * remaining widgets are built directly and read back through their texts, sizes and shortcuts.
 */
#include "OrvoKit/Onboarding/OrvoCapsuleButton.h"
#include "OrvoKit/Onboarding/OrvoOnboardingPanelChrome.h"
#include "OrvoKit/Onboarding/OrvoOnboardingPanelController.h"
#include "OrvoKit/Onboarding/OrvoOnboardingState.h"
#include "OrvoKit/Onboarding/OrvoPermissionRow.h"
#include "OrvoKit/Onboarding/OrvoPillButton.h"
#include "OrvoKit/Onboarding/OrvoStepDots.h"
#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"

#include "tests/OrvoKit/fakes/InMemoryPreferences.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orvo::kit;
using orvo::test::InMemoryPreferences;

namespace {

TEST(OrvoOnboardingState, ShowsUntilCompletedAndAgainAfterReset) {
    InMemoryPreferences preferences;
    OrvoOnboardingState state(preferences);
    // No key was passed, so this is the default one; the next test passes its own.
    EXPECT_EQ(state.key(), QStringLiteral("orvo.onboarding.completed"));
    EXPECT_TRUE(state.shouldShow());
    state.markCompleted();
    EXPECT_TRUE(state.isCompleted());
    EXPECT_EQ(preferences.value(state.key()), QVariant(true));
    EXPECT_FALSE(state.shouldShow());
    state.reset();
    // Reset removes the key instead of storing false, so the preferences look as they did before
    // the introduction was completed.
    EXPECT_FALSE(preferences.contains(state.key()));
    EXPECT_TRUE(state.shouldShow());
}

TEST(OrvoOnboardingState, OnlyATrueBooleanCountsAsCompleted) {
    InMemoryPreferences preferences;
    OrvoOnboardingState state(preferences, QStringLiteral("orvo.test.onboarding"));
    // The text "true" and the number 1 would both turn into true through QVariant::toBool, so the
    // state has to check the stored type as well as the value.
    for (const QVariant& value : {QVariant(false), QVariant(QStringLiteral("true")), QVariant(1)}) {
        preferences.setValue(state.key(), value);
        EXPECT_FALSE(state.isCompleted()) << value.toString().toStdString();
    }
}

TEST(OrvoOnboardingPanelController, HangsCentredFromTheTopOfTheScreen) {
    // The left edge is the screen's left plus half the spare width, and the top is the screen's
    // top. For 520 on 1512 that is (1512 - 520) / 2 = 496. The last two cases have screens away
    // from the origin, so leaving out the screen's own offset would show: 1920 + (2560 - 520) / 2
    // = 2940, and a top of -1080.
    struct Case {
        QSizeF size;
        QRectF screen;
        QPointF topLeft;
    } cases[] = {
        {{520, 300}, {0, 0, 1512, 982}, {496, 0}},
        {{520, 300}, OrvoOnboardingPanelController::fallbackScreen(), {460, 0}},
        {{520, 300}, {1920, 0, 2560, 1440}, {1920 + 1020, 0}},
        {{100, 50}, {0, -1080, 1920, 1080}, {910, -1080}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrvoOnboardingPanelController::origin(c.size, c.screen), c.topLeft);
}

TEST(OrvoOnboardingPanelController, ShowingAgainReplacesThePanel) {
    OrvoOnboardingPanelController controller;
    EXPECT_FALSE(controller.isVisible());
    // Closing with no panel open has to be accepted.
    controller.close();
    int built = 0;
    controller.show(QSize(520, 300), [&] {
        ++built;
        return new QLabel(QStringLiteral("first"));
    });
    // Kept for the comparison below and not dereferenced again, since the second show() replaces
    // this panel.
    QWidget* first = controller.panel();
    controller.show(QSize(520, 300), [&] {
        ++built;
        return new QLabel(QStringLiteral("second"));
    });
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(controller.isVisible());
    EXPECT_NE(controller.panel(), first);
    int panels = 0;
    // Searches the application's windows instead of asking the controller, so an old panel left on
    // screen would be counted. A replaced panel that is hidden but not yet deleted does not count.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->findChild<OrvoOnboardingPanelChrome*>())
            ++panels;
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(controller.panel()->size(), QSize(520, 300));
    EXPECT_TRUE(controller.panel()->windowFlags().testFlag(Qt::FramelessWindowHint));
    controller.close();
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(controller.panel(), nullptr);
}

// The window manager's close (Alt+F4) reaches the panel as a close event, as QWidget::close
// sends it; the controller's own closing is no such close.
TEST(OrvoOnboardingPanelController, AnnouncesOnlyAClosingFromOutside) {
    OrvoOnboardingPanelController controller;
    int announced = 0;
    QObject::connect(&controller, &OrvoOnboardingPanelController::closedFromOutside,
                     [&announced] { ++announced; });
    controller.show(QSize(520, 300), [] { return new QLabel(QStringLiteral("intro")); });
    controller.close();
    // Lets a queued announcement arrive before the count is read; without this the zero would
    // prove nothing.
    QApplication::processEvents();
    EXPECT_EQ(announced, 0) << "closed by its owner";

    controller.show(QSize(520, 300), [] { return new QLabel(QStringLiteral("intro")); });
    controller.panel()->close();
    // The signal waits for the event loop, so a listener that shows or closes a panel does not run
    // while the old panel is still inside its own close event.
    EXPECT_EQ(announced, 0) << "not while the close event is being handled";
    QApplication::processEvents();
    EXPECT_EQ(announced, 1) << "closed from outside";
    EXPECT_FALSE(controller.isVisible());

    controller.show(QSize(520, 300), [] { return new QLabel(QStringLiteral("intro")); });
    controller.panel()->close();
    // The new panel appears before the pending announcement is delivered. The announcement must
    // then be dropped, or its listener would take the new panel for closed. The count stays at 1
    // from the step before.
    controller.show(QSize(520, 300), [] { return new QLabel(QStringLiteral("again")); });
    QApplication::processEvents();
    EXPECT_EQ(announced, 1) << "a closing of a panel already replaced";
    controller.close();
}

TEST(OrvoOnboardingPanelChrome, ForcesTheDarkAppearanceOnItsContent) {
    auto* content = new QLabel(QStringLiteral("x"));
    OrvoOnboardingPanelChrome chrome(QSize(520, 300), content);
    // Reads the palette of the content, not of the chrome, because the dark appearance has to
    // reach the widgets placed inside.
    EXPECT_TRUE(OrvoAdaptiveColor::isDark(content->palette()));
    EXPECT_EQ(chrome.size(), QSize(520, 300));
    // Left and right margins of 24 are what leave 472 of the 520 for content in the next test.
    EXPECT_EQ(chrome.layout()->contentsMargins(), QMargins(24, 20, 24, 24));
}

TEST(OrvoOnboardingPanelChrome, RowsStretchToTheWholeInnerWidth) {
    const QString detail = QStringLiteral("Events of every account on this computer.");
    OrvoOnboardingPanelController controller;
    // Filled in by the builder, which has run by the time show() returns; the panel's widget tree
    // holds the row from then on.
    OrvoPermissionRow* row = nullptr;
    controller.show(QSize(520, 300), [&] {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new QLabel(QStringLiteral("Your calendar, in the top bar")));
        row = new OrvoPermissionRow(QStringLiteral("Calendars"), detail, false, OrvoLanguage::en,
                                    {});
        column->addWidget(row);
        return content;
    });
    // Positions are final only after the layout has run, so this comes before the geometry is
    // read.
    orvo::test::settleLayout(controller.panel());
    // 520 less a margin of 24 on both sides gives 472. The column's own margins are zero, so the
    // row has to fill that width from x = 0.
    EXPECT_EQ(row->width(), 520 - 2 * 24);
    EXPECT_EQ(row->x(), 0);
    EXPECT_EQ(row->detailLabel()->text(), detail);
    EXPECT_EQ(orvo::test::clippedContent(controller.panel()), QStringList());
}

TEST(OrvoPillButton, PrimaryAnswersReturnAndSecondaryEscape) {
    int pressed = 0;
    // The flag selects the role: true gives Return, false gives Escape.
    OrvoPillButton primary(QStringLiteral("Next"), true, [&] { ++pressed; });
    OrvoPillButton secondary(QStringLiteral("Back"), false, {});
    EXPECT_EQ(primary.shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(secondary.shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(primary.size(), QSize(160, 38));
    primary.click();
    EXPECT_EQ(pressed, 1);
}

TEST(OrvoPermissionRow, ShowsWhetherThePermissionIsGranted) {
    struct Case {
        bool granted;
        OrvoLanguage language;
        QString caption;
        bool enabled;
        QString value;
    } cases[] = {
        {true, OrvoLanguage::en, QStringLiteral("Granted"), false, QStringLiteral("Granted")},
        {false, OrvoLanguage::en, QStringLiteral("Set Up"), true, QString()},
        {true, OrvoLanguage::pt, QStringLiteral("Liberada"), false, QStringLiteral("Liberada")},
        {false, OrvoLanguage::es, QStringLiteral("Configurar"), true, QString()},
    };
    // A granted permission shows its state as the button's caption and as the accessibility value,
    // and disables the button. One that is not granted has an empty value and a working button.
    for (const Case& c : cases) {
        int grants = 0;
        OrvoPermissionRow row(QStringLiteral("Calendars"), QStringLiteral("To show your events."),
                              c.granted, c.language, [&] { ++grants; });
        EXPECT_EQ(row.grantButton()->text(), c.caption);
        EXPECT_EQ(row.grantButton()->isEnabled(), c.enabled);
        EXPECT_EQ(row.accessibilityValue(), c.value);
        // QAbstractButton::click does nothing on a disabled button, so the granted rows must count
        // zero grants.
        row.grantButton()->click();
        EXPECT_EQ(grants, c.enabled ? 1 : 0);
    }
}

TEST(OrvoPermissionRow, LongDetailStaysOnOneLine) {
    QWidget window;
    auto* row = new OrvoPermissionRow(
        QStringLiteral("Calendars"),
        QStringLiteral("A detail far too long to fit in a row of this width at all"), false,
        OrvoLanguage::en, {}, &window);
    // The width is fixed before the window is shown, so the text is fitted to 300 pixels. The
    // detail may shrink, though not below 9 pixels, and what still does not fit ends in an
    // ellipsis, which keeps the row at its height of 44.
    row->setFixedWidth(300);
    window.show();
    const QString shown = row->detailLabel()->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_GE(row->detailLabel()->font().pixelSize(), 9);
    EXPECT_EQ(row->height(), 44);
}

TEST(OrvoStepDots, OneDotPerStepAndASpokenPosition) {
    OrvoStepDots dots(4, 1);
    // Four dots of 6 with three gaps of 6 make 42 by 6.
    EXPECT_EQ(dots.sizeHint(), QSize(4 * 6 + 3 * 6, 6));
    // The current step counts from zero while the spoken position counts from one, so step 1 reads
    // as "2/4".
    EXPECT_EQ(dots.accessibleName(), QStringLiteral("2/4"));
    OrvoStepDots none(0, 0);
    // With no dots the same sum would give 0 * 6 - 1 * 6 = -6, so the empty case needs its own
    // answer of 0. A negative count is treated as zero dots.
    EXPECT_EQ(none.sizeHint().width(), 0);
    OrvoStepDots negative(-3, 0);
    EXPECT_EQ(negative.count(), 0);
    dots.setCurrent(3);
    EXPECT_EQ(dots.accessibleName(), QStringLiteral("4/4"));
}

} // namespace
