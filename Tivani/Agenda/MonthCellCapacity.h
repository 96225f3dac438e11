#pragma once

#include <QString>

#include <cstddef>

namespace orvo::app {

// How many chips a month cell of a given height shows, and what its "+N more" says. The
// count is arithmetic on the row height, so no chip is measured.
struct MonthCellCapacity {
    static constexpr double headerHeight = 26;  // padding, the day number and one spacing
    static constexpr double chipHeight = 17;    // a chip and its spacing

    std::size_t chips = 0;
    std::size_t hidden = 0;

    static std::size_t capacity(double height);
    static MonthCellCapacity of(double height, std::size_t events);
    // "+2 more" / "+2 mais"; empty when nothing is hidden.
    QString overflowText() const;
};

} // namespace orvo::app
