/*
 * Checks equality of row backgrounds, which depends on the kind and, for colours, on the value.
 */
#include "Tivani/EventList/EventBackground.h"

#include <gtest/gtest.h>

using orvo::app::EventBackground;
using orvo::app::GridColor;
using orvo::core::CalendarColor;

namespace {

TEST(EventBackground, ColoursCompareByValueAndKindsNeverMix) {
    const auto red = GridColor::of(CalendarColor::srgb(1, 0, 0, 1));
    // The same red is built from components and from a hex string, so equality cannot rest on how
    // it was made.
    EXPECT_EQ(
        EventBackground::color(red),
        EventBackground::color(GridColor::of(*CalendarColor::fromHex(QStringLiteral("#FF0000")))));
    EXPECT_NE(EventBackground::color(red), EventBackground::color(red.withAlpha(0.15)));
    EXPECT_NE(EventBackground::clear(), EventBackground::pending());
    EXPECT_EQ(EventBackground::pending(), EventBackground::pending());
    // A fully clear colour is still of the colour kind.
    EXPECT_NE(EventBackground::color(GridColor::clear()), EventBackground::clear());
}

} // namespace
