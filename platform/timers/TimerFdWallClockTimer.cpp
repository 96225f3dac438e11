#include "platform/timers/TimerFdWallClockTimer.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace orvo::platform {

namespace {

// The latest deadline the kernel's timers hold (their nanoseconds fill a signed 64-bit
// count): a deadline past it is as good as never.
constexpr double kLatestSeconds = 9.2e9;
// An elapsed-time timer's longest wait; a longer one is taken in steps.
constexpr double kLongestStandInMilliseconds = 24.0 * 3600 * 1000;

} // namespace

TimerFdWallClockTimer::TimerFdWallClockTimer(std::function<Date()> now) : now_(std::move(now)) {
    standIn_ = new QTimer(this);
    standIn_->setSingleShot(true);
    standIn_->setTimerType(Qt::PreciseTimer);
    connect(standIn_, &QTimer::timeout, this, [this] {
        if (!pending_)
            return;
        if (now_() < deadline_)
            armStandIn();
        else
            fire();
    });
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
    standIn_->stop();
    if (fd_ >= 0) {
        const itimerspec disarmed = {};
        ::timerfd_settime(fd_, 0, &disarmed, nullptr);
    }
}

void TimerFdWallClockTimer::clockWasSet() {
    // The deadline still means the same wall time.
    if (!pending_)
        return;
    if (now_() < deadline_)
        arm();
    else
        fire();
}

void TimerFdWallClockTimer::arm() {
    standIn_->stop();
    // A deadline that is not a number never comes.
    if (std::isnan(deadline_.secondsSince1970()))
        return;
    if (!armDescriptor())
        armStandIn();
}

bool TimerFdWallClockTimer::armDescriptor() {
    if (fd_ < 0)
        return false;
    // The kernel refuses instants before 1970; any such deadline is simply past. A zero
    // it_value would disarm the timer, hence the one nanosecond.
    const double seconds = std::clamp(deadline_.secondsSince1970(), 0.0, kLatestSeconds);
    const double whole = std::floor(seconds);
    itimerspec spec = {};
    spec.it_value.tv_sec = static_cast<time_t>(whole);
    spec.it_value.tv_nsec = std::clamp(static_cast<long>((seconds - whole) * 1e9), 0L, 999'999'999L);
    if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
        spec.it_value.tv_nsec = 1;
    return ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
}

void TimerFdWallClockTimer::armStandIn() {
    const double milliseconds = std::clamp(deadline_.secondsSince(now_()) * 1000.0, 0.0, kLongestStandInMilliseconds);
    standIn_->start(static_cast<int>(std::ceil(milliseconds)));
}

void TimerFdWallClockTimer::handleReadable() {
    std::uint64_t expirations = 0;
    const auto result = ::read(fd_, &expirations, sizeof expirations);
    if (result < 0 && errno == ECANCELED) {
        clockWasSet();
        return;
    }
    if (result < 0)
        return;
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
