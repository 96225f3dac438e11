/*
 * Pins the exact values and edge behaviour of the colour, palette, theme and radius tokens. Plain
 * colours are compared through expectRgb within a small tolerance, while named hex values are
 * compared bit for bit. The tests that depend on appearance build a dark and a light QPalette with
 * OrvoApplicationAppearance::palette and resolve adaptive colours against them, so the palette
 * passed in decides the result.
 */
#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"
#include "OrvoKit/Tokens/OrvoColor.h"
#include "OrvoKit/Tokens/OrvoPalette.h"
#include "OrvoKit/Tokens/OrvoRadius.h"
#include "OrvoKit/Tokens/OrvoTheme.h"
#include "OrvoKit/Tokens/OrvoTextColoring.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using namespace orvo::kit;

namespace {

// QColor keeps its channels as 16-bit integers, so a value read back can be off by up to one step
// of 1/65535; the extra 1e-9 absorbs floating-point error.
constexpr double colorTolerance = 1.0 / 65535 + 1e-9;

void expectRgb(const QColor& color, double red, double green, double blue) {
    EXPECT_NEAR(color.redF(), red, colorTolerance);
    EXPECT_NEAR(color.greenF(), green, colorTolerance);
    EXPECT_NEAR(color.blueF(), blue, colorTolerance);
}

TEST(OrvoPalette, NamesEverySixteenValuesExactly) {
    const auto& byName = OrvoPalette::porNome();
    EXPECT_EQ(byName.size(), 16);
    EXPECT_EQ(byName.value(QStringLiteral("azul")), 0x3499FFu);
    EXPECT_FALSE(byName.contains(QStringLiteral("Azul")));
    EXPECT_EQ(byName.value(QStringLiteral("marcadorPainel")), 0x2F2F2Fu);
    EXPECT_EQ(OrvoTheme::accentHex, OrvoPalette::azul);
}

TEST(OrvoColor, HexIgnoresBitsAboveTheLowest24) {
    // The top byte 0xAB is dropped rather than read as alpha, which has its own argument.
    EXPECT_EQ(OrvoColor::fromHex(0xAB3499FF), OrvoColor::fromHex(0x3499FF));
    expectRgb(OrvoColor::fromHex(0x3499FF), 52.0 / 255, 153.0 / 255, 1.0);
    EXPECT_NEAR(OrvoColor::fromHex(0x000000, 0.25).alphaF(), 0.25, colorTolerance);
}

TEST(OrvoTheme, WhiteToAccentIsAStraightClampedLine) {
    expectRgb(OrvoTheme::whiteToAccent(-1), 1, 1, 1);
    // Halfway from white to 0x3499FF, red is (255 + 52) / 2 / 255 = 0.60196 and green is (255 +
    // 153) / 2 / 255 = 0.8.
    expectRgb(OrvoTheme::whiteToAccent(0.5), 0.6019607843137255, 0.8, 1);
    expectRgb(OrvoTheme::whiteToAccent(2), 52.0 / 255, 153.0 / 255, 1);
    EXPECT_EQ(OrvoTheme::whiteToAccent(1).rgb(), OrvoTheme::accent().rgb());
}

TEST(OrvoTheme, OnlyLivelyAndAlertFollowTheAppearance) {
    const QPalette dark = OrvoApplicationAppearance::palette(OrvoColorScheme::dark);
    const QPalette light = OrvoApplicationAppearance::palette(OrvoColorScheme::light);
    // rgb() sets the top byte to 0xFF, so the mask is needed before comparing with a plain 24-bit
    // value.
    EXPECT_EQ(OrvoTheme::alert().resolve(dark).rgb() & 0xFFFFFFu, 0xFF6961u);
    EXPECT_EQ(OrvoTheme::alert().resolve(light).rgb() & 0xFFFFFFu, 0xD70015u);
    EXPECT_EQ(OrvoTheme::lively().resolve(dark).rgb() & 0xFFFFFFu, 0x30D158u);
    EXPECT_EQ(OrvoTheme::lively().resolve(light).rgb() & 0xFFFFFFu, 0x1E9E4Fu);
    EXPECT_TRUE(OrvoAdaptiveColor::isDark(dark));
    EXPECT_FALSE(OrvoAdaptiveColor::isDark(light));
}

TEST(OrvoRadius, SnapsToTheNearestRadiusWithTiesGoingSmaller) {
    // 8, 13 and 20 lie exactly between two radii and take the smaller one, while 8.01 already goes
    // up to 10. Inputs beyond the ends, such as -5 and 100, land on 6 and 24.
    struct Case {
        double input;
        double expected;
    } cases[] = {{8, 6},    {8.01, 10}, {13, 10}, {20, 16}, {0, 6},
                 {100, 24}, {-5, 6},    {16, 16}, {23, 24}};
    for (const Case& c : cases)
        EXPECT_EQ(OrvoRadius::snapped(c.input), c.expected) << c.input;
    EXPECT_EQ((std::array<double, 4>{6, 10, 16, 24}), OrvoRadius::all);
}

TEST(OrvoTextColoring, LabelFollowsThePaletteItSitsIn) {
    QWidget parent;
    parent.setPalette(OrvoApplicationAppearance::palette(OrvoColorScheme::light));
    auto* label = new QLabel(QStringLiteral("x"), &parent);
    OrvoTextColoring::apply(label, OrvoAdaptiveColor(QColor(Qt::white), QColor(Qt::black)));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Only the parent's palette changes here; apply is not called again, so the label has to pick
    // up the dark colour by itself and at once.
    parent.setPalette(OrvoApplicationAppearance::palette(OrvoColorScheme::dark));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
}

} // namespace
