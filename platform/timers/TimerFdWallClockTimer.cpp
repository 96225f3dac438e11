#include "platform/timers/TimerFdWallClockTimer.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace orvo::platform {

TimerFdWallClockTimer::TimerFdWallClockTimer() {
    fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0)
        return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TimerFdWallClockTimer::handleReadable);
}

TimerFdWallClockTimer::~TimerFdWallClockTimer() {
    if (fd_ >= 0)
        ::close(fd_);
}

void TimerFdWallClockTimer::start(Date deadline, std::function<void()> fired) {
    deadline_ = deadline;
    fired_ = std::move(fired);
    pending_ = true;
    arm();
}

void TimerFdWallClockTimer::cancel() {
    pending_ = false;
    fired_ = nullptr;
    if (fd_ >= 0) {
        const itimerspec disarmed = {};
        ::timerfd_settime(fd_, 0, &disarmed, nullptr);
    }
}

void TimerFdWallClockTimer::arm() {
    if (fd_ < 0) {
        // No timerfd: fall back to an elapsed-time timer, which at least fires.
        const double milliseconds = std::max(0.0, deadline_.secondsSince(Date::now()) * 1000.0);
        QTimer::singleShot(static_cast<int>(std::min(milliseconds, 2.0e9)), this, [this] { fire(); });
        return;
    }
    const double seconds = deadline_.secondsSince1970();
    itimerspec spec = {};
    spec.it_value.tv_sec = static_cast<time_t>(std::floor(seconds));
    spec.it_value.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    // A zero it_value would disarm the timer; the epoch itself is long past anyway.
    if (spec.it_value.tv_sec <= 0 && spec.it_value.tv_nsec == 0)
        spec.it_value.tv_nsec = 1;
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
}

void TimerFdWallClockTimer::handleReadable() {
    std::uint64_t expirations = 0;
    const auto result = ::read(fd_, &expirations, sizeof expirations);
    if (result < 0 && errno == ECANCELED) {
        // The clock was set. The deadline still means the same wall time.
        if (pending_ && Date::now() < deadline_) {
            arm();
            return;
        }
    } else if (result < 0) {
        return;
    }
    fire();
}

void TimerFdWallClockTimer::fire() {
    if (!pending_)
        return;
    pending_ = false;
    auto fired = std::move(fired_);
    fired_ = nullptr;
    if (fired)
        fired();
}

std::unique_ptr<WallClockTimer> SystemWallClock::makeTimer() {
    return std::make_unique<TimerFdWallClockTimer>();
}

SystemWallClock& SystemWallClock::shared() {
    static SystemWallClock clock;
    return clock;
}

} // namespace orvo::platform
