#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace orvo::platform::calendarstore {

// What the parses on the parsing threads share with the store that started them. A parse
// holds it (shared ownership) and reaches the store only through it, so that a parse the
// store no longer waits for (the application is quitting) runs on to its end without the
// store and drops its result there: the store's end waits for a hand-over under way, which
// is short, never for a parse.
//
// Readers wait here for parses to end; the store's stop lets every wait go at once.
class ParseLifeline {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // The store is stopping: waits under way and later ones end at once, and parses not begun
    // are not begun. Any thread.
    void stop();
    bool stopping() const { return stopping_.load(); }
    // Set by the stop; a parse under a ParseInterruption of it is given up.
    const std::atomic<bool>& stopFlag() const { return stopping_; }

    // The store is going: returns once a hand-over under way has ended; no later one runs.
    void storeGone();
    // Runs `takeIn` while the store is there, and keeps it there meanwhile; false when it is
    // gone (`takeIn` did not run).
    bool handOver(const std::function<void()>& takeIn);

    // A parse has its result: the waits look again.
    void resultReady();
    // Waits until `ready` holds, the deadline (if any) passes, or the store stops. `ready` is
    // asked under the lifeline's lock, after every result. True when it held.
    template <typename Ready> bool waitFor(Ready ready, std::optional<Deadline> deadline) {
        std::unique_lock lock(progressMutex_);
        const auto ended = [&] { return stopping_.load() || ready(); };
        if (deadline)
            progress_.wait_until(lock, *deadline, ended);
        else
            progress_.wait(lock, ended);
        return ready();
    }

private:
    std::atomic<bool> stopping_{false};
    std::mutex progressMutex_;
    std::condition_variable progress_;
    std::mutex storeMutex_;
    bool storeGone_ = false;
};

} // namespace orvo::platform::calendarstore
