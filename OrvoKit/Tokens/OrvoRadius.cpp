/*
 * Finds the kit radius closest to a given one.
 */
#include "OrvoKit/Tokens/OrvoRadius.h"

#include <cmath>

namespace orvo::kit {

double OrvoRadius::snapped(double radius) {
    double best = all.front();
    // The strict comparison over ascending values keeps 6 for a radius of 8.
    for (const double candidate : all)
        if (std::abs(candidate - radius) < std::abs(best - radius))
            best = candidate;
    return best;
}

} // namespace orvo::kit
