/*
 * Exercises the small widgets as real Qt objects, reading back fonts, focus policy, visibility and
 * rendered pixels rather than internal state. Scaling reaches a label or title button through a
 * BehaviorSubject, which hands over its current value on subscription, so a font is scaled without
 * waiting for a change. Open menus are counted across instances and the palette belongs to the
 * whole application, so a test that touches either has to leave it as it was. Colour checks go
 * through helpers that render a widget into an image and scan its pixels.
 */
#include "Tivani/Controls/Icons.h"
#include "Tivani/Controls/ImageButton.h"
#include "Tivani/Controls/InputBorder.h"
#include "Tivani/Controls/Label.h"
#include "Tivani/Controls/Radio.h"
#include "Tivani/Controls/TitleButton.h"
#include "Tivani/Controls/TrackedMenu.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "platform/rx/BehaviorSubject.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using orvo::app::Icons;
using orvo::app::ImageButton;
using orvo::app::Label;
using orvo::app::Radio;
using orvo::app::TitleButton;
using orvo::app::TrackedMenu;
using orvo::platform::rx::BehaviorSubject;

namespace {

QFont pointFont(qreal points) {
    QFont font;
    font.setPointSizeF(points);
    return font;
}

// The shown size is the base size times the latest scale: 12 × 1.25 gives 15, and 12 × 1.0 gives
// 12 again. The base font has to be kept apart from the shown one, or the second scale would be
// applied to 15. Setting no base font keeps the size at 12.
TEST(Label, ShowsItsBaseFontScaledAndFollowsTheScaling) {
    BehaviorSubject<double> scaling(1.25);
    Label label(QStringLiteral("9:30"), pointFont(12), std::nullopt, Qt::AlignLeft,
                scaling.asObservable());
    EXPECT_EQ(label.font().pointSizeF(), 15);
    scaling.onNext(1.0);
    EXPECT_EQ(label.font().pointSizeF(), 12);
    label.setBaseFont(std::nullopt);
    EXPECT_EQ(label.font().pointSizeF(), 12);
    label.setBaseFont(pointFont(20));
    EXPECT_EQ(label.font().pointSizeF(), 20);
}

TEST(Label, ShowsOutsideTextAsPlainText) {
    BehaviorSubject<double> scaling(1.0);
    Label label(QStringLiteral("<b>Launch</b>"), std::nullopt, std::nullopt, Qt::AlignLeft,
                scaling.asObservable());
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(TitleButton, ScalesItsFontAndNeverTakesFocus) {
    BehaviorSubject<double> scaling(1.5);
    TitleButton button(scaling.asObservable());
    // Set after construction, the base font still picks up the scale already in the subject: 14 ×
    // 1.5 = 21.
    button.setBaseFont(pointFont(14));
    EXPECT_EQ(button.font().pointSizeF(), 21);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
}

TEST(Radio, ShowsItsBaseFontUnscaledAndIgnoresAnAbsentOne) {
    Radio radio(QStringLiteral("Week"));
    radio.setBaseFont(pointFont(14));
    EXPECT_EQ(radio.font().pointSizeF(), 14);
    radio.setBaseFont(std::nullopt);
    EXPECT_EQ(radio.baseFont().pointSizeF(), 14);
}

TEST(TrackedMenu, CloseAllWithNoOpenMenuCompletesAtOnce) {
    int completions = 0;
    // With no menu open there is no closing to wait for, so the callback has to run inside
    // closeAll itself; the count is read straight after, with no event loop in between.
    TrackedMenu::closeAll([&] { ++completions; });
    EXPECT_EQ(completions, 1);
}

TEST(TrackedMenu, CloseAllCompletesOnceAfterTheLastMenuClosed) {
    TrackedMenu first;
    TrackedMenu second;
    first.addAction(QStringLiteral("Today"));
    second.addAction(QStringLiteral("Tomorrow"));
    first.popup(QPoint(10, 10));
    second.popup(QPoint(200, 10));
    // An assertion that stops the test, because closing fewer than two menus would not show that
    // the callback waits for the last one.
    ASSERT_EQ(TrackedMenu::openCount(), 2U);

    int completions = 0;
    TrackedMenu::closeAll([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TrackedMenu::openCount(), 0U);
    EXPECT_FALSE(first.isVisible() || second.isVisible());
}

// Whether the border's drawing holds strongly red pixels.
bool drawsRed(orvo::app::InputBorder& border) {
    QImage image(border.size(), QImage::Format_ARGB32_Premultiplied);
    // Starting from transparent keeps undrawn pixels at alpha 0, so they can't pass for red.
    image.fill(Qt::transparent);
    border.render(&image);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The alpha bound skips faint edge pixels. A bright grey such as (210, 210, 210)
            // passes the red bound but fails on green, so only a reddish hue counts.
            if (pixel.alpha() > 100 && pixel.red() > 200 && pixel.green() < 120)
                return true;
        }
    return false;
}

TEST(InputBorder, TurnsRedWhileInvalid) {
    orvo::app::InputBorder border;
    border.resize(120, 28);
    EXPECT_FALSE(drawsRed(border));
    border.setInvalid(true);
    EXPECT_TRUE(drawsRed(border));
    // Going back to valid has to repaint in the normal colour; each call of the helper draws into
    // a new image, so no red is left over from the render before.
    border.setInvalid(false);
    EXPECT_FALSE(drawsRed(border));
}

TEST(Icons, EveryNamedIconHasASymbolTheKitDraws) {
    // Two separate conditions for each entry: the kit knows the symbol, and looking the entry up
    // by group and name finds an icon. The message names the entry, since one loop covers the
    // whole table.
    for (const Icons::Entry& entry : Icons::table()) {
        EXPECT_TRUE(orvo::kit::OrvoSymbols::contains(entry.symbol))
            << entry.group.toStdString() << "." << entry.name.toStdString();
        EXPECT_FALSE(Icons::icon(entry.group, entry.name).isNull())
            << entry.group.toStdString() << "." << entry.name.toStdString();
    }
}

QPalette paletteOf(const QColor& window, const QColor& text) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    return palette;
}

// How far the button's most distinct pixel is from the window colour, in lightness (0 to 255):
// what a user sees of its icon over the panel.
int iconContrast(QWidget& button) {
    // Read from the application at the time of the call, so the palette under test has to be set
    // before this runs.
    const QColor window = QApplication::palette().color(QPalette::Window);
    QImage shot(button.size(), QImage::Format_ARGB32);
    shot.fill(window);
    // Leaving out DrawWindowBackground keeps the filled window colour as the backdrop, so what
    // differs from it was drawn by the button.
    button.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    // A button that draws nothing stays at 0. An icon of lightness 235 over a window of 40 gives
    // up to 195.
    int contrast = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            contrast = std::max(
                contrast, std::abs(QColor(shot.pixel(x, y)).lightness() - window.lightness()));
    return contrast;
}

TEST(Icons, ButtonsMadeBeforeASwitchToDarkShowTheirIconsAfterIt) {
    const QPalette before = QApplication::palette();
    QApplication::setPalette(paletteOf(QColor(236, 236, 236), QColor(20, 20, 20)));
    ImageButton plain(Icons::icon(QStringLiteral("Calendar"), QStringLiteral("prev")));
    ImageButton toggle(Icons::toggle(QStringLiteral("Calendar"), QStringLiteral("unpinned"),
                                     QStringLiteral("pinned")));
    toggle.setCheckable(true);
    for (ImageButton* button : {&plain, &toggle}) {
        button->resize(22, 22);
        EXPECT_GT(iconContrast(*button), 120) << "light";
    }

    // The same two buttons are kept across the switch. Ink fixed when they were made would have
    // lightness 20 over a window of 40, a contrast of 20, far below the 120 asked for.
    QApplication::setPalette(paletteOf(QColor(40, 40, 40), QColor(235, 235, 235)));
    for (ImageButton* button : {&plain, &toggle})
        EXPECT_GT(iconContrast(*button), 120) << "dark";
    // The checked state shows the other icon of the pair, which has to follow the palette too.
    toggle.setChecked(true);
    EXPECT_GT(iconContrast(toggle), 120) << "dark, on";
    QApplication::setPalette(before);
}

TEST(Icons, AnUnknownNameGivesAnEmptyIcon) {
    EXPECT_TRUE(Icons::icon(QStringLiteral("Calendar"), QStringLiteral("nothing")).isNull());
}

} // namespace
