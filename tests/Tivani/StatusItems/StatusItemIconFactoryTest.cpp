/*
 * Draws menu icons for one fixed date and checks their size, their proportions and single spots of
 * the drawing. Spots are given in points and turned into pixels by `covers`, so the checks read
 * the same at any pixel ratio; the higher ratios used for the shape tests make thin strokes
 * several pixels wide. Only opacity is examined, since an icon is a mask that gets its colour
 * later.
 */
#include "Tivani/StatusItems/StatusItemIconFactory.h"

#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/Tivani/StatusItems/StatusItemTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::platform::Date;

namespace {

// Thursday 15 January 2026, 12:00 UTC.
const Date january15 = Date::fromSecondsSince1970(1'768'478'400);

struct SizeCase {
    const char* name;
    double size;
    StatusItemIconStyle style;
    double width;
    double height;
};

class IconSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(IconSize, MatchesTheStyleAndRequestedHeight) {
    const auto& c = GetParam();
    orvo::test::FixedDateProvider dates(orvo::test::usCalendar(), january15);
    // At ratio 2 a half point is a whole pixel: 16.5 by 14.5 points is 33 by 29 pixels, so the
    // sizes can be compared without rounding.
    const QImage image = StatusItemIconFactory::icon(c.size, c.style, 1.2, dates, 2.0);
    EXPECT_DOUBLE_EQ(image.deviceIndependentSize().width(), c.width);
    EXPECT_DOUBLE_EQ(image.deviceIndependentSize().height(), c.height);
}

// The calendar and date icons are 2 points wider than the requested height. The weekday icon is 8
// wider and 1 taller than requested: 14.5 gives 22.5 by 15.5, and 15 gives 23 by 16.
INSTANTIATE_TEST_SUITE_P(
    StatusItemIconFactory, IconSize,
    ::testing::Values(SizeCase{"itemCalendar", 14.5, StatusItemIconStyle::calendar, 16.5, 14.5},
                      SizeCase{"itemDate", 14.5, StatusItemIconStyle::date, 16.5, 14.5},
                      SizeCase{"itemDayOfWeek", 14.5, StatusItemIconStyle::dayOfWeek, 22.5, 15.5},
                      SizeCase{"settingsCalendar", 15, StatusItemIconStyle::calendar, 17, 15},
                      SizeCase{"settingsDayOfWeek", 15, StatusItemIconStyle::dayOfWeek, 23, 16}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(StatusItemIconFactory, MeasuresFollowTheTextScaling) {
    const auto m = StatusItemIconFactory::measures(14.5, 1.2);
    EXPECT_DOUBLE_EQ(m.headerHeight, 3.6);
    EXPECT_DOUBLE_EQ(m.insetX, 3.0);
    EXPECT_EQ(m.base, QRectF(0, 0, 16.5, 14.5));
}

TEST(StatusItemIconFactory, CalendarGlyphHasRingsHeaderOpenRightSideAndDots) {
    orvo::test::FixedDateProvider dates(orvo::test::usCalendar(), january15);
    // At ratio 4 the point (4.75, 0.5) reads pixel (19, 2), the middle of the first ring, which
    // runs from x 4 to 5.5.
    const QImage mask =
        StatusItemIconFactory::icon(14.5, StatusItemIconStyle::calendar, 1.2, dates, 4.0);
    // Rings at x 4 and 11, 1.5 wide, standing above the header.
    EXPECT_TRUE(orvo::test::covers(mask, 4.75, 0.5));
    EXPECT_TRUE(orvo::test::covers(mask, 11.75, 0.5));
    EXPECT_FALSE(orvo::test::covers(mask, 8.0, 0.5));
    // The header band below the rings spans the width.
    EXPECT_TRUE(orvo::test::covers(mask, 8.0, 3.0));
    // Left and bottom bars; the right side stays open.
    EXPECT_TRUE(orvo::test::covers(mask, 1.0, 10.0));
    EXPECT_TRUE(orvo::test::covers(mask, 8.0, 13.5));
    // `covers` is also false outside the image, but x 16 lies within the width of 16.5, so this
    // does show a transparent spot.
    EXPECT_FALSE(orvo::test::covers(mask, 16.0, 9.0));
    // The large dot at the inner area's bottom-right quarter point.
    EXPECT_TRUE(orvo::test::covers(mask, 12.0, 10.0));
}

TEST(StatusItemIconFactory, DateStyleIsFramedWithFilledHeaderAndTheDay) {
    orvo::test::FixedDateProvider dates(orvo::test::usCalendar(), january15);
    const QImage mask =
        StatusItemIconFactory::icon(14.5, StatusItemIconStyle::date, 1.2, dates, 4.0);
    EXPECT_TRUE(orvo::test::covers(mask, 8.0, 1.5));   // header
    EXPECT_TRUE(orvo::test::covers(mask, 0.5, 10.0));  // frame, left
    EXPECT_TRUE(orvo::test::covers(mask, 16.0, 10.0)); // frame, right
    // Samples 44 by 28 spots, each a different pixel at ratio 4. More than 20 opaque ones prove
    // that something is drawn there, without tying the test to a font's digit shapes.
    int drawnInside = 0;
    for (double x = 3; x < 14; x += 0.25)
        for (double y = 6; y < 13; y += 0.25)
            drawnInside += orvo::test::covers(mask, x, y) ? 1 : 0;
    EXPECT_GT(drawnInside, 20) << "the day number is drawn inside the frame";
}

// A letter's marks above the capitals are drawn: the Czech Thursday is "ČT", and the caron of
// its Č stands above the T's top (it was cut off at the top of the icon).
TEST(StatusItemIconFactory, TheWeekdayKeepsTheMarksAboveItsCapitals) {
    orvo::test::FixedDateProvider dates(
        orvo::platform::Calendar(orvo::platform::Calendar::Identifier::gregorian,
                                 orvo::platform::Locale(QStringLiteral("cs_CZ")),
                                 orvo::platform::TimeZone::utc()),
        january15);
    const QImage mask =
        StatusItemIconFactory::icon(14.5, StatusItemIconStyle::dayOfWeek, 1.2, dates, 8.0);
    mask.save(orvo::test::statusItemsOutputDirectory().filePath(
        QStringLiteral("weekday-cs_CZ.png")));
    const int middle = mask.width() / 2;
    // The first row, from the top, with an opaque pixel in the given columns. Only the upper half
    // is searched; when nothing is found the full height is returned, so a missing Č fails the
    // last check below.
    const auto topOf = [&](int fromX, int toX) {
        for (int y = 0; y < mask.height() / 2; ++y)
            for (int x = fromX; x < toX; ++x)
                if (qAlpha(mask.pixel(x, y)) > 128)
                    return y;
        return mask.height();
    };
    // The two letters are told apart by halves of the image: Č on the left, T on the right.
    const int caronTop = topOf(0, middle);
    const int capitalTop = topOf(middle, mask.width());
    EXPECT_GT(caronTop, 0) << "the caron touches the icon's edge, cut";
    // At ratio 8 these 8 pixels are one point, so the caron must start more than a point above the
    // T.
    EXPECT_LT(caronTop + 8, capitalTop) << "no mark stands above the C";
}

} // namespace
