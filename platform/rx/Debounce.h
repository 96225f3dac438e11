#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/detail/SerialDelivery.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace orvo::platform::rx {

// Passes an element only once `dueTime` has gone by on the scheduler without a newer one;
// each element restarts the wait. On completion a waiting element goes out at once, then the
// completion; an error goes out at once and drops the waiting element. Elements may arrive
// from any thread; nothing is delivered while the operator's lock is held.
inline auto debounce(Duration dueTime, SchedulerPtr scheduler) {
    return [dueTime, scheduler]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, dueTime, scheduler](Observer<T> o) {
            struct State {
                explicit State(Observer<T> observer) : out(std::move(observer)) {}
                std::mutex mutex;
                std::optional<T> waiting;
                std::uint64_t generation = 0;
                SerialDisposable timer;
                SerialDisposable upstream;
                detail::SerialDelivery<T> out;
            };
            auto state = std::make_shared<State>(o);
            std::weak_ptr<State> weak = state;
            state->upstream.set(source.subscribe(Observer<T>::make(
                [weak, dueTime, scheduler](const T& value) {
                    auto alive = weak.lock();
                    if (!alive)
                        return;
                    std::lock_guard lock(alive->mutex);
                    alive->waiting = value;
                    const std::uint64_t generation = ++alive->generation;
                    // Under the lock, so that the timer in place is always the latest one's.
                    alive->timer.set(scheduler->scheduleRelative(dueTime, [weak, generation] {
                        auto current = weak.lock();
                        if (!current)
                            return;
                        {
                            std::lock_guard guard(current->mutex);
                            if (current->generation != generation || !current->waiting)
                                return;
                            current->out.push(Event<T>::next(std::move(*current->waiting)));
                            current->waiting.reset();
                        }
                        current->out.drain();
                    }));
                },
                [o, weak](std::exception_ptr error) {
                    auto alive = weak.lock();
                    if (!alive) {
                        o.onError(error);
                        return;
                    }
                    {
                        std::lock_guard lock(alive->mutex);
                        alive->waiting.reset();
                        alive->out.push(Event<T>::error(std::move(error)));
                    }
                    alive->out.drain();
                },
                [o, weak] {
                    auto alive = weak.lock();
                    if (!alive) {
                        o.onCompleted();
                        return;
                    }
                    {
                        std::lock_guard lock(alive->mutex);
                        if (alive->waiting) {
                            alive->out.push(Event<T>::next(std::move(*alive->waiting)));
                            alive->waiting.reset();
                        }
                        alive->out.push(Event<T>::completed());
                    }
                    alive->out.drain();
                })));
            return Disposables::create([state] {
                state->upstream.dispose();
                state->timer.dispose();
            });
        });
    };
}

} // namespace orvo::platform::rx
