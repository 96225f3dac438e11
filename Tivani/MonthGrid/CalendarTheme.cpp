/*
 * Keeps eight fixed colours in one static array, built on the first call and returned by
 * reference, so callers share it and can hold on to the reference.
 */
#include "Tivani/MonthGrid/CalendarTheme.h"

namespace orvo::app {

const std::array<QColor, 8>& CalendarTheme::avatarPalette() {
    static const std::array<QColor, 8> palette = {
        QColor::fromRgbF(0.20f, 0.47f, 0.85f), QColor::fromRgbF(0.13f, 0.60f, 0.47f),
        QColor::fromRgbF(0.80f, 0.38f, 0.16f), QColor::fromRgbF(0.60f, 0.30f, 0.75f),
        QColor::fromRgbF(0.82f, 0.24f, 0.40f), QColor::fromRgbF(0.15f, 0.55f, 0.65f),
        QColor::fromRgbF(0.55f, 0.45f, 0.15f), QColor::fromRgbF(0.35f, 0.40f, 0.55f),
    };
    return palette;
}

} // namespace orvo::app
