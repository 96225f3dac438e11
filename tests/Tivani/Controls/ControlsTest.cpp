#include "Tivani/Controls/Icons.h"
#include "Tivani/Controls/InputBorder.h"
#include "Tivani/Controls/Label.h"
#include "Tivani/Controls/Radio.h"
#include "Tivani/Controls/TitleButton.h"
#include "Tivani/Controls/TrackedMenu.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "platform/rx/BehaviorSubject.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

using orvo::app::Icons;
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
    image.fill(Qt::transparent);
    border.render(&image);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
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
    border.setInvalid(false);
    EXPECT_FALSE(drawsRed(border));
}

TEST(Icons, EveryNamedIconHasASymbolTheKitDraws) {
    for (const Icons::Entry& entry : Icons::table()) {
        EXPECT_TRUE(orvo::kit::OrvoSymbols::contains(entry.symbol))
            << entry.group.toStdString() << "." << entry.name.toStdString();
        EXPECT_FALSE(Icons::icon(entry.group, entry.name).isNull())
            << entry.group.toStdString() << "." << entry.name.toStdString();
    }
}

TEST(Icons, AnUnknownNameGivesAnEmptyIcon) {
    EXPECT_TRUE(Icons::icon(QStringLiteral("Calendar"), QStringLiteral("nothing")).isNull());
}

} // namespace
