/*
 * Moves one number along a spring curve, with a timer feeding measured time into `advance`. A new
 * target replaces the curve, and a jump or a settled curve stops the timer.
 */
#include "OrvoKit/Motion/OrvoSpringAnimation.h"

#include <algorithm>

namespace orvo::kit {

namespace {

constexpr int frameMilliseconds = 16;

} // namespace

OrvoSpringAnimation::OrvoSpringAnimation(double initialValue, QObject* parent)
    : QObject(parent), value_(initialValue), target_(initialValue) {
    frameTimer_.setInterval(frameMilliseconds);
    connect(&frameTimer_, &QTimer::timeout, this, &OrvoSpringAnimation::tick);
}

void OrvoSpringAnimation::animateTo(double target, std::optional<OrvoSpring> spring,
                                    double delaySeconds) {
    if (!spring) {
        target_ = target;
        setValue(target);
        return;
    }
    // Read before the old curve is replaced. During its delay that curve has not begun to move, so
    // the velocity is 0.
    const double currentVelocity =
        running_ && elapsed_ > delay_ ? curve_.velocity(elapsed_ - delay_) : 0.0;
    target_ = target;
    spring_ = *spring;
    curve_ = OrvoSpringCurve(spring_, value_, target, currentVelocity);
    elapsed_ = 0;
    delay_ = std::max(delaySeconds, 0.0);
    running_ = true;
    clock_.start();
    frameTimer_.start();
}

void OrvoSpringAnimation::setValue(double value) {
    const bool wasRunning = running_;
    running_ = false;
    frameTimer_.stop();
    target_ = value;
    setCurrent(value);
    // Interrupting a run also counts as finishing it; a jump from rest stays silent.
    if (wasRunning)
        Q_EMIT finished();
}

void OrvoSpringAnimation::advance(double seconds) {
    if (!running_)
        return;
    elapsed_ += seconds;
    if (elapsed_ < delay_)
        return;
    // Time beyond the delay is kept: with a delay of 0.1 s, two steps of 0.06 s put the curve at
    // 0.02 s.
    const double t = elapsed_ - delay_;
    if (curve_.isSettled(t)) {
        running_ = false;
        frameTimer_.stop();
        // Lands on the exact target, as the curve only comes close to it.
        setCurrent(target_);
        Q_EMIT finished();
        return;
    }
    setCurrent(curve_.value(t));
}

void OrvoSpringAnimation::tick() {
    // Uses the time really passed, so a late frame moves further instead of slowing the motion.
    const double seconds = static_cast<double>(clock_.restart()) / 1000.0;
    advance(seconds);
}

void OrvoSpringAnimation::setCurrent(double value) {
    if (value == value_)
        return;
    value_ = value;
    Q_EMIT valueChanged(value_);
}

} // namespace orvo::kit
