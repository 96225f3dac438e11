#pragma once

#include "platform/rx/Event.h"
#include "platform/rx/Observer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace orvo::platform::rx {

// What one subscription delivers, from whichever threads deliver it, and whether two of its
// handlers ever ran at the same time. Waiting for the end also runs the main thread's event
// loop, for streams that end up there, and gives up at a deadline, so that a lost event fails
// the test instead of hanging it.
template <typename T> class ThreadedRecording {
public:
    Observer<T> observer() const {
        auto state = state_;
        return Observer<T>::make(
            [state](const T& value) { state->record(Event<T>::next(value)); },
            [state](std::exception_ptr error) { state->record(Event<T>::error(error)); },
            [state] { state->record(Event<T>::completed()); });
    }

    // Whether the stream ended (with an error or a completion) before the limit.
    bool waitForEnd(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        const QDeadlineTimer deadline(limit);
        std::unique_lock lock(state_->mutex);
        while (!state_->ended && !deadline.hasExpired()) {
            lock.unlock();
            QCoreApplication::processEvents();
            lock.lock();
            state_->changed.wait_for(lock, std::chrono::milliseconds(1),
                                     [this] { return state_->ended; });
        }
        return state_->ended;
    }

    std::vector<Event<T>> events() const {
        std::lock_guard lock(state_->mutex);
        return state_->events;
    }

    bool handlersOverlapped() const { return state_->overlapped; }

private:
    struct State {
        void record(Event<T> event) {
            if (inside.exchange(true))
                overlapped = true;
            {
                std::lock_guard lock(mutex);
                ended = ended || event.isTerminal();
                events.push_back(std::move(event));
            }
            inside = false;
            changed.notify_all();
        }

        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Event<T>> events;
        bool ended = false;
        std::atomic<bool> inside{false};
        std::atomic<bool> overlapped{false};
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace orvo::platform::rx
