/*
 * Checks where a panel's top left corner goes, given an anchor, the panel's size, a side and the
 * visible part of the screen. The panel is first centred along the chosen side and then moved back
 * onto the screen, even if it then covers the anchor. Coordinates grow downwards, so maxY means
 * below the anchor and minY above it.
 */
#include "Tivani/Popover/PopoverPlacement.h"

#include <gtest/gtest.h>

using orvo::app::anchorAt;
using orvo::app::PopoverEdge;
using orvo::app::relativePosition;

namespace {

// A 1920×1080 screen whose top 30 pixels are the panel.
const QRectF visibleFrame(0, 30, 1920, 1050);

// `edge` is the side of the anchor the panel goes to, and `spacing` the gap left between them.
// `expected` is the panel's top left corner.
struct PlacementCase {
    const char* what;
    QRectF anchor;
    QSizeF panel;
    PopoverEdge edge;
    qreal spacing;
    QPointF expected;
};

// A click becomes an anchor one pixel wide and high: for (960, 29) its centre is 960.5 and its
// bottom 30, so a panel 300 wide starts at 960.5 - 150 = 810.5. When the panel is larger than the
// screen, the right edge wins over the left (1920 - 2000 = -80), but the top wins over the bottom.
TEST(RelativePosition, KeepsThePanelBesideTheAnchorAndOnTheScreen) {
    const PlacementCase cases[] = {
        {"below a click on the panel's edge, centred",
         anchorAt({960, 29}),
         {300, 400},
         PopoverEdge::maxY,
         0,
         {810.5, 30}},
        {"below, spacing moves it down",
         anchorAt({960, 29}),
         {300, 400},
         PopoverEdge::maxY,
         6,
         {810.5, 36}},
        {"below a click near the right end is pulled left",
         anchorAt({1900, 29}),
         {300, 400},
         PopoverEdge::maxY,
         0,
         {1620, 30}},
        {"below a click near the left end is pushed right",
         anchorAt({10, 29}),
         {300, 400},
         PopoverEdge::maxY,
         0,
         {0, 30}},
        {"below, taller than the room under the anchor: bottom on the screen's bottom",
         anchorAt({960, 700}),
         {300, 600},
         PopoverEdge::maxY,
         0,
         {810.5, 480}},
        {"below, taller than the screen: top on the screen's top",
         anchorAt({960, 29}),
         {300, 2000},
         PopoverEdge::maxY,
         0,
         {810.5, 30}},
        {"wider than the screen keeps its right edge on screen",
         anchorAt({960, 29}),
         {2000, 400},
         PopoverEdge::maxY,
         0,
         {-80, 30}},
        {"above a click at the bottom panel",
         anchorAt({500, 1075}),
         {200, 300},
         PopoverEdge::minY,
         0,
         {400.5, 775}},
        {"above, no room: top on the screen's top",
         anchorAt({500, 100}),
         {200, 300},
         PopoverEdge::minY,
         0,
         {400.5, 30}},
        {"pushed left of an anchor",
         QRectF(800, 300, 400, 40),
         {250, 200},
         PopoverEdge::minX,
         4,
         {546, 220}},
        {"pushed left near the screen's left edge keeps x at the edge and overlaps",
         QRectF(100, 300, 400, 40),
         {250, 200},
         PopoverEdge::minX,
         4,
         {0, 220}},
        {"right of an anchor near the right edge is pulled back",
         QRectF(1800, 500, 50, 20),
         {250, 200},
         PopoverEdge::maxX,
         4,
         {1670, 410}},
        {"beside an anchor near the bottom stays above the bottom",
         QRectF(800, 1060, 50, 20),
         {250, 200},
         PopoverEdge::minX,
         0,
         {550, 880}},
    };
    for (const PlacementCase& c : cases) {
        const auto origin = relativePosition(c.anchor, c.panel, visibleFrame, c.edge, c.spacing);
        // A fatal check, since reading an empty optional on the next line would be undefined.
        ASSERT_TRUE(origin.has_value()) << c.what;
        EXPECT_EQ(*origin, c.expected) << c.what;
    }
}

// An empty rectangle stands for no screen; the result is then no value, not a position at the
// origin.
TEST(RelativePosition, NoScreenGivesNoPosition) {
    EXPECT_FALSE(
        relativePosition(anchorAt({5, 5}), {100, 100}, QRectF(), PopoverEdge::maxY, 0).has_value());
}

} // namespace
