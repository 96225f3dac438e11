/*
 * Evaluates a damped spring in closed form, working with the displacement from the target and
 * adding the target back at the end. The damping ratio picks one of three solutions, and position
 * and velocity must pick the same one.
 */
#include "OrvoKit/Motion/OrvoSpringCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::kit {

// The floor on the response prevents a division by zero. The settling distance grows with trips
// longer than 1: going from 0 to 1 allows 0.001, from 0 to 200 allows 0.2.
OrvoSpringCurve::OrvoSpringCurve(const OrvoSpring& spring, double from, double to,
                                 double initialVelocity)
    : to_(to), x0_(from - to), v0_(initialVelocity),
      omega_(2 * std::numbers::pi / std::max(spring.response, 1e-3)),
      zeta_(std::max(spring.dampingFraction, 0.0)),
      settleDistance_(1e-3 * std::max(1.0, std::abs(from - to))) {}

double OrvoSpringCurve::value(double seconds) const {
    return to_ + displacement(std::max(seconds, 0.0));
}

double OrvoSpringCurve::velocity(double seconds) const {
    return displacementVelocity(std::max(seconds, 0.0));
}

// Distance alone is not enough, since an underdamped spring passes through the target at speed.
bool OrvoSpringCurve::isSettled(double seconds) const {
    const double t = std::max(seconds, 0.0);
    return std::abs(displacement(t)) < settleDistance_ &&
           std::abs(displacementVelocity(t)) < settleDistance_ * 10;
}

double OrvoSpringCurve::displacement(double t) const {
    if (zeta_ < 1) {
        const double damped = omega_ * std::sqrt(1 - zeta_ * zeta_);
        const double envelope = std::exp(-zeta_ * omega_ * t);
        // The sine factor is chosen so that the motion starts at `x0_` with velocity `v0_`.
        return envelope * (x0_ * std::cos(damped * t) +
                           (v0_ + zeta_ * omega_ * x0_) / damped * std::sin(damped * t));
    }
    // Critical damping needs its own form, because the other two would divide by zero here.
    if (zeta_ == 1)
        return std::exp(-omega_ * t) * (x0_ + (v0_ + omega_ * x0_) * t);
    const double root = std::sqrt(zeta_ * zeta_ - 1);
    const double r1 = -omega_ * (zeta_ - root);
    const double r2 = -omega_ * (zeta_ + root);
    // Solves c1 + c2 = x0 and c1·r1 + c2·r2 = v0. Both rates are negative, so both terms die away.
    const double c1 = (v0_ - r2 * x0_) / (r1 - r2);
    const double c2 = x0_ - c1;
    return c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
}

double OrvoSpringCurve::displacementVelocity(double t) const {
    if (zeta_ < 1) {
        const double damped = omega_ * std::sqrt(1 - zeta_ * zeta_);
        const double envelope = std::exp(-zeta_ * omega_ * t);
        const double b = (v0_ + zeta_ * omega_ * x0_) / damped;
        const double oscillation = x0_ * std::cos(damped * t) + b * std::sin(damped * t);
        const double oscillationRate =
            -x0_ * damped * std::sin(damped * t) + b * damped * std::cos(damped * t);
        // The product rule: the envelope's own decay contributes the second term.
        return envelope * (oscillationRate - zeta_ * omega_ * oscillation);
    }
    if (zeta_ == 1) {
        const double b = v0_ + omega_ * x0_;
        return std::exp(-omega_ * t) * (b - omega_ * (x0_ + b * t));
    }
    const double root = std::sqrt(zeta_ * zeta_ - 1);
    const double r1 = -omega_ * (zeta_ - root);
    const double r2 = -omega_ * (zeta_ + root);
    const double c1 = (v0_ - r2 * x0_) / (r1 - r2);
    const double c2 = x0_ - c1;
    return c1 * r1 * std::exp(r1 * t) + c2 * r2 * std::exp(r2 * t);
}

} // namespace orvo::kit
