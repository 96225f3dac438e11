#pragma once

#include "OrvoKit/Motion/OrvoSpring.h"
#include "OrvoKit/Motion/OrvoSpringCurve.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <optional>

namespace orvo::kit {

// One animated number that moves on a spring. A new target starts from the current value
// and velocity, so a change in mid-flight stays smooth. Frames come from a timer; `advance`
// moves the clock by hand, which is how the motion is tested.
class OrvoSpringAnimation : public QObject {
    Q_OBJECT
public:
    explicit OrvoSpringAnimation(double initialValue = 0, QObject* parent = nullptr);

    double value() const { return value_; }
    double target() const { return target_; }
    bool isRunning() const { return running_; }

    // Moves to the target on the spring after the delay; without a spring it jumps there at
    // once (the reduce-motion case).
    void animateTo(double target, std::optional<OrvoSpring> spring, double delaySeconds = 0);
    // Jumps to a value and stops.
    void setValue(double value);

    void advance(double seconds);

Q_SIGNALS:
    void valueChanged(double value);
    void finished();

private:
    void tick();
    void setCurrent(double value);

    double value_;
    double target_;
    double elapsed_ = 0;
    double delay_ = 0;
    bool running_ = false;
    OrvoSpring spring_;
    OrvoSpringCurve curve_;
    QTimer frameTimer_;
    QElapsedTimer clock_;
};

} // namespace orvo::kit
