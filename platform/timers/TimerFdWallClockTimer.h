#pragma once

#include "platform/timers/WallClockTimer.h"

#include <QObject>

class QSocketNotifier;

namespace orvo::platform {

// A wall-clock timer on a timerfd armed at an absolute CLOCK_REALTIME deadline. The kernel
// cancels such a timer when the clock is set; it is then re-armed for the same deadline, or
// fired when the new time is already past it.
class TimerFdWallClockTimer final : public QObject, public WallClockTimer {
    Q_OBJECT
public:
    TimerFdWallClockTimer();
    ~TimerFdWallClockTimer() override;

    void start(Date deadline, std::function<void()> fired) override;
    void cancel() override;

private:
    void arm();
    void handleReadable();
    void fire();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    Date deadline_;
    std::function<void()> fired_;
    bool pending_ = false;
};

} // namespace orvo::platform
