#pragma once

#include "platform/rx/Event.h"
#include "platform/rx/Observer.h"

#include <deque>
#include <mutex>
#include <utility>

namespace orvo::platform::rx::detail {

// The way out of an operator that keeps state under a lock: events leave in the order they
// were queued, one at a time, and no lock is held while the downstream handles one.
//
// The operator queues its events with push() while it holds its own lock, so the queue's order
// is the order of its state changes, and calls drain() once it has let go of that lock. The
// first thread to drain delivers everything queued until the queue is empty; an event queued
// meanwhile, from inside the downstream handler or from another thread, waits for it and is
// delivered by that thread. A handler is therefore never re-entered, and no thread ever waits
// for another one's handler to return.
template <typename T> class SerialDelivery {
public:
    explicit SerialDelivery(Observer<T> downstream) : downstream_(std::move(downstream)) {}

    void push(Event<T> event) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(event));
    }

    void drain() {
        std::unique_lock lock(mutex_);
        if (draining_)
            return;
        draining_ = true;
        try {
            while (!queue_.empty()) {
                Event<T> event = std::move(queue_.front());
                queue_.pop_front();
                lock.unlock();
                downstream_.on(event);
                lock.lock();
            }
        } catch (...) {
            // A throwing handler unwinds into whoever drained; what is still queued goes out
            // with the next drain.
            if (!lock.owns_lock())
                lock.lock();
            draining_ = false;
            throw;
        }
        draining_ = false;
    }

private:
    std::mutex mutex_;
    std::deque<Event<T>> queue_;
    bool draining_ = false;
    const Observer<T> downstream_;
};

} // namespace orvo::platform::rx::detail
