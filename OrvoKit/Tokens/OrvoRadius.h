#pragma once

#include <array>

namespace orvo::kit {

// The four corner radii of the kit, in logical pixels.
class OrvoRadius {
public:
    OrvoRadius() = delete;

    static constexpr double small = 6;
    static constexpr double row = 10;
    static constexpr double card = 16;
    static constexpr double panel = 24;
    static constexpr std::array<double, 4> all{small, row, card, panel};

    // The nearest of the four; a tie goes to the smaller one.
    static double snapped(double radius);
};

} // namespace orvo::kit
