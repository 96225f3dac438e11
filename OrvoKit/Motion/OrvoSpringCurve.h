#pragma once

#include "OrvoKit/Motion/OrvoSpring.h"

namespace orvo::kit {

// The motion of a unit mass on a damped spring from a start value and velocity towards a
// target, solved exactly, so any moment can be asked for without stepping through time.
class OrvoSpringCurve {
public:
    OrvoSpringCurve() = default;
    OrvoSpringCurve(const OrvoSpring& spring, double from, double to, double initialVelocity = 0);

    double value(double seconds) const;
    double velocity(double seconds) const;
    // Close enough to the target, and slow enough, that the rest would not show.
    bool isSettled(double seconds) const;

    double target() const { return to_; }

private:
    // Displacement from the target and its derivative.
    double displacement(double seconds) const;
    double displacementVelocity(double seconds) const;

    double to_ = 0;
    double x0_ = 0;
    double v0_ = 0;
    double omega_ = 1;
    double zeta_ = 1;
    double settleDistance_ = 1e-3;
};

} // namespace orvo::kit
