#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/SerialDisposable.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace orvo::platform::rx {

// Passes an element only once `dueTime` has gone by on the scheduler without a newer one;
// each element restarts the wait. On completion a waiting element goes out at once, then the
// completion; an error goes out at once and drops the waiting element.
inline auto debounce(Duration dueTime, SchedulerPtr scheduler) {
    return [dueTime, scheduler]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, dueTime, scheduler](Observer<T> o) {
            struct State {
                std::recursive_mutex mutex;
                std::optional<T> waiting;
                std::uint64_t generation = 0;
                SerialDisposable timer;
                SerialDisposable upstream;
            };
            auto state = std::make_shared<State>();
            std::weak_ptr<State> weak = state;
            state->upstream.set(source.subscribe(Observer<T>::make(
                [o, weak, dueTime, scheduler](const T& value) {
                    auto alive = weak.lock();
                    if (!alive)
                        return;
                    std::uint64_t generation = 0;
                    {
                        std::lock_guard lock(alive->mutex);
                        alive->waiting = value;
                        generation = ++alive->generation;
                    }
                    alive->timer.set(scheduler->scheduleRelative(dueTime, [o, weak, generation] {
                        auto current = weak.lock();
                        if (!current)
                            return;
                        std::lock_guard lock(current->mutex);
                        if (current->generation != generation || !current->waiting)
                            return;
                        T due = std::move(*current->waiting);
                        current->waiting.reset();
                        o.onNext(due);
                    }));
                },
                [o, weak](std::exception_ptr error) {
                    if (auto alive = weak.lock()) {
                        std::lock_guard lock(alive->mutex);
                        alive->waiting.reset();
                    }
                    o.onError(error);
                },
                [o, weak] {
                    if (auto alive = weak.lock()) {
                        std::lock_guard lock(alive->mutex);
                        if (alive->waiting) {
                            T due = std::move(*alive->waiting);
                            alive->waiting.reset();
                            o.onNext(due);
                        }
                    }
                    o.onCompleted();
                })));
            return Disposables::create([state] {
                state->upstream.dispose();
                state->timer.dispose();
            });
        });
    };
}

} // namespace orvo::platform::rx
