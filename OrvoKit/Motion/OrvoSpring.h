#pragma once

namespace orvo::kit {

// A spring animation as the kit names them: the period of the undamped oscillation in
// seconds (`response`) and the share of critical damping (`dampingFraction`; 1 settles
// without overshoot).
struct OrvoSpring {
    double response = 0.5;
    double dampingFraction = 0.825;
    double blendDuration = 0;

    friend bool operator==(const OrvoSpring&, const OrvoSpring&) = default;
};

} // namespace orvo::kit
