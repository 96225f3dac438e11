/*
 * Divides a cell's events into shown chips and a hidden count that always add up to the total, and
 * words the hidden part.
 */
#include "Tivani/Agenda/MonthCellCapacity.h"

#include "RoridoDizi/L10n.h"

#include <cmath>

namespace orvo::app {

// A height of 80 leaves 54 below the header, and 54 / 17 gives 3 full lines. A cell lower than its
// header gives a negative number, which must be caught before the unsigned cast.
std::size_t MonthCellCapacity::capacity(double height) {
    const double lines = std::trunc((height - headerHeight) / chipHeight);
    return lines > 0 ? static_cast<std::size_t>(lines) : 0;
}

MonthCellCapacity MonthCellCapacity::of(double height, std::size_t events) {
    const std::size_t fits = capacity(height);
    MonthCellCapacity result;
    // One line goes to the overflow text when not everything fits.
    result.chips = events <= fits ? events : (fits >= 2 ? fits - 1 : 0);
    result.hidden = events - result.chips;
    return result;
}

QString MonthCellCapacity::overflowText() const {
    if (hidden == 0)
        return {};
    return QStringLiteral("+") + QString::number(hidden) +
           core::L10n::text(QStringLiteral(" mais"), QStringLiteral(" more"));
}

} // namespace orvo::app
