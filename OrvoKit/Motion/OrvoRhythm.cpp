/*
 * Turns a rhythm into spring numbers for entering and leaving, and finds an application's rhythm
 * in its family entry.
 */
#include "OrvoKit/Motion/OrvoRhythm.h"

#include "OrvoKit/Family/OrvoFamily.h"

namespace orvo::kit {

OrvoRhythmSpring springOf(OrvoRhythm rhythm) {
    switch (rhythm) {
    case OrvoRhythm::elastic:
        return {0.45, 0.7};
    case OrvoRhythm::decisive:
        return {0.28, 0.82};
    case OrvoRhythm::serene:
        return {0.45, 1.0};
    case OrvoRhythm::crisp:
        return {0.3, 1.0};
    }
    // Reached only by a value outside the enumerators, which then moves like crisp.
    return {0.3, 1.0};
}

OrvoSpring enterAnimation(OrvoRhythm rhythm) {
    const OrvoRhythmSpring numbers = springOf(rhythm);
    return {numbers.response, numbers.damping, 0};
}

// Keeps the rhythm's response but replaces its damping: elastic enters with 0.45 and 0.7 and
// leaves with 0.45 and 1.0.
OrvoSpring exitAnimation(OrvoRhythm rhythm) {
    return {springOf(rhythm).response, 1.0, 0};
}

OrvoRhythm OrvoRhythmChoice::current() {
    return forApplication(OrvoFamily::ownApplicationId());
}

OrvoRhythm OrvoRhythmChoice::forApplication(const std::optional<QString>& applicationId) {
    if (const auto app = OrvoFamily::app(applicationId))
        return app->rhythm;
    return OrvoRhythm::crisp;
}

} // namespace orvo::kit
