#include "Tivani/EventList/EventBackground.h"

#include <gtest/gtest.h>

using orvo::app::EventBackground;

namespace {

TEST(EventBackground, ColoursCompareByValueAndKindsNeverMix) {
    const QColor red(255, 0, 0);
    EXPECT_EQ(EventBackground::color(red),
              EventBackground::color(QColor(QStringLiteral("#ff0000"))));
    EXPECT_NE(EventBackground::color(red), EventBackground::color(QColor(255, 0, 0, 38)));
    EXPECT_NE(EventBackground::clear(), EventBackground::pending());
    EXPECT_EQ(EventBackground::pending(), EventBackground::pending());
    EXPECT_NE(EventBackground::color(QColor()), EventBackground::clear());
}

} // namespace
