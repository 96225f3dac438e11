#pragma once

#include "OrvoKit/Motion/OrvoSpring.h"

#include <optional>

namespace orvo::kit {

// The kit's named springs and the reduce-motion filter every kit animation goes through.
class OrvoMotion {
public:
    OrvoMotion() = delete;

    static constexpr OrvoSpring notchOpen{0.45, 0.7, 0};
    static constexpr OrvoSpring notchClose{0.45, 1.0, 0};
    static constexpr OrvoSpring peekIn{0.36, 0.66, 0};
    static constexpr OrvoSpring peekOut{0.3, 1.0, 0};
    static constexpr OrvoSpring morph{0.28, 0.82, 0};
    static constexpr OrvoSpring step{0.42, 0.8, 0};
    static constexpr double stretch = 0.05;

    // The desktop asks for less motion (its animations switched off), as it is now.
    static bool reduceMotion();
    // No animation while the desktop asks for less motion; the spring otherwise.
    static std::optional<OrvoSpring> respectingReduceMotion(const OrvoSpring& spring);
    static std::optional<OrvoSpring> resolve(const OrvoSpring& spring, bool reduceMotion);
};

} // namespace orvo::kit
