/*
 * Checks how a checkbox's font size follows a base font and a stream of scale factors: the size
 * shown is the latest base times the latest factor, and a change to either one recomputes it.
 */
#include "Tivani/Settings/Checkbox.h"

#include "platform/rx/BehaviorSubject.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace orvo::app {
namespace {

TEST(Checkbox, TheShownFontIsTheBaseFontTimesTheLatestFactor) {
    platform::rx::BehaviorSubject<double> scaling(1.2);
    Checkbox checkbox(QStringLiteral("Holiday calendar"), scaling.asObservable());
    EXPECT_DOUBLE_EQ(checkbox.font().pointSizeF(), QApplication::font().pointSizeF() * 1.2);

    QFont twelve = checkbox.font();
    twelve.setPointSizeF(12);
    checkbox.setBaseFont(twelve);
    EXPECT_DOUBLE_EQ(checkbox.font().pointSizeF(), 12 * 1.2);

    // A font without a point size (pixel-sized) is not a base to scale from.
    QFont pixelSized;
    pixelSized.setPixelSize(30);
    checkbox.setBaseFont(pixelSized);
    EXPECT_DOUBLE_EQ(checkbox.font().pointSizeF(), 12 * 1.2);

    // The 12-point base is still held after the pixel-sized font, so the new factor gives 12 * 1.5
    // = 18 and does not multiply the 14.4 shown before.
    scaling.onNext(1.5);
    EXPECT_DOUBLE_EQ(checkbox.font().pointSizeF(), 18);
}

} // namespace
} // namespace orvo::app
