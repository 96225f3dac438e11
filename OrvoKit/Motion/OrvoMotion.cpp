/*
 * Drops a spring when the desktop asks for less motion; `OrvoSpringAnimation::animateTo` takes the
 * empty result as a jump straight to the target.
 */
#include "OrvoKit/Motion/OrvoMotion.h"

#include "OrvoKit/Desktop/OrvoDesktopSettings.h"

namespace orvo::kit {

bool OrvoMotion::reduceMotion() {
    return OrvoDesktopSettings::instance().reduceMotion();
}

std::optional<OrvoSpring> OrvoMotion::respectingReduceMotion(const OrvoSpring& spring) {
    return resolve(spring, reduceMotion());
}

std::optional<OrvoSpring> OrvoMotion::resolve(const OrvoSpring& spring, bool reduceMotion) {
    if (reduceMotion)
        return std::nullopt;
    return spring;
}

} // namespace orvo::kit
