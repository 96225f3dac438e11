#pragma once

#include "platform/timers/WallClockTimer.h"

#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;

namespace orvo::platform {

// A wall-clock timer on a timerfd armed at an absolute CLOCK_REALTIME deadline. The kernel
// reports on the descriptor when the clock is set; the timer is then re-armed for the same
// deadline, or fired when the new time is already past it. Where the kernel gives no timerfd,
// or refuses the deadline, an elapsed-time timer stands in and checks the wall clock each time
// it ends, so the action never runs early.
class TimerFdWallClockTimer final : public QObject, public WallClockTimer {
    Q_OBJECT
public:
    // `now` reads the wall clock; tests pass their own.
    explicit TimerFdWallClockTimer(std::function<Date()> now = &Date::now);
    ~TimerFdWallClockTimer() override;

    void start(Date deadline, std::function<void()> fired) override;
    void cancel() override;

    // The system clock was set. Called when the descriptor reports it, and by tests, which
    // cannot set the system clock.
    void clockWasSet();

private:
    void arm();
    bool armDescriptor();
    void armStandIn();
    void handleReadable();
    void fire();

    std::function<Date()> now_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* standIn_ = nullptr;
    Date deadline_;
    std::function<void()> fired_;
    bool pending_ = false;
};

} // namespace orvo::platform
