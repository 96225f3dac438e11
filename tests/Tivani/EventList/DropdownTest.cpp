/*
 * Checks how a dropdown derives its shown font from a base font and a stream of scaling factors,
 * and that the unscaled kind ignores the base font.
 */
#include "Tivani/Controls/Dropdown.h"

#include "platform/rx/BehaviorSubject.h"

#include <gtest/gtest.h>

using orvo::app::Dropdown;
using orvo::platform::rx::BehaviorSubject;

namespace {

QFont pointFont(qreal points) {
    QFont font;
    font.setPointSizeF(points);
    return font;
}

TEST(Dropdown, ShowsItsFontScaledAndFollowsTheScaling) {
    BehaviorSubject<double> scaling(1.2);
    Dropdown dropdown(scaling.asObservable());
    dropdown.setBaseFont(pointFont(10));
    EXPECT_DOUBLE_EQ(dropdown.font().pointSizeF(), 12);
    dropdown.setBaseFont(pointFont(11));
    EXPECT_DOUBLE_EQ(dropdown.font().pointSizeF(), 13.2);
    // Clearing the base font keeps the last one: 11 × 1.2 stays 13.2, and the later factor 1.0
    // gives 11.
    dropdown.setBaseFont(std::nullopt);
    EXPECT_DOUBLE_EQ(dropdown.font().pointSizeF(), 13.2);
    scaling.onNext(1.0);
    EXPECT_DOUBLE_EQ(dropdown.font().pointSizeF(), 11);
    EXPECT_EQ(dropdown.focusPolicy(), Qt::NoFocus);
}

TEST(Dropdown, AnUnscaledOneKeepsTheSystemFont) {
    const qreal systemSize = QFont().pointSizeF();
    Dropdown dropdown(Dropdown::Unscaled{});
    // Five points off the system size, so a font wrongly taken over would show.
    dropdown.setBaseFont(pointFont(systemSize + 5));
    EXPECT_DOUBLE_EQ(dropdown.font().pointSizeF(), systemSize);
}

} // namespace
