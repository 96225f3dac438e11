#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/SerialDisposable.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace orvo::platform::rx {

// At most one element per `dueTime` on the scheduler, keeping the latest: an element that
// arrives while no window is open passes at once and opens a window of `dueTime`; of the
// elements that arrive during a window, the latest passes when the window ends, which opens
// the next window. A completion waits for that last element; an error goes out at once.
inline auto throttle(Duration dueTime, SchedulerPtr scheduler) {
    return [dueTime, scheduler]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, dueTime, scheduler](Observer<T> o) {
            struct State : std::enable_shared_from_this<State> {
                State(Observer<T> observer, Duration span, SchedulerPtr on)
                    : downstream(std::move(observer)), dueTime(span), scheduler(std::move(on)) {}

                void element(const T& value) {
                    std::lock_guard lock(mutex);
                    if (windowOpen) {
                        latest = value;
                        return;
                    }
                    openWindow();
                    downstream.onNext(value);
                }

                void completed() {
                    std::lock_guard lock(mutex);
                    if (latest) {
                        completionWaiting = true;
                        return;
                    }
                    downstream.onCompleted();
                }

                void openWindow() {
                    windowOpen = true;
                    std::weak_ptr<State> weak = this->weak_from_this();
                    window.set(scheduler->scheduleRelative(dueTime, [weak] {
                        if (auto state = weak.lock())
                            state->windowEnded();
                    }));
                }

                void windowEnded() {
                    std::lock_guard lock(mutex);
                    if (!latest) {
                        windowOpen = false;
                        return;
                    }
                    T value = std::move(*latest);
                    latest.reset();
                    openWindow();
                    downstream.onNext(value);
                    if (completionWaiting)
                        downstream.onCompleted();
                }

                std::recursive_mutex mutex;
                Observer<T> downstream;
                Duration dueTime;
                SchedulerPtr scheduler;
                bool windowOpen = false;
                bool completionWaiting = false;
                std::optional<T> latest;
                SerialDisposable window;
                SerialDisposable upstream;
            };
            auto state = std::make_shared<State>(o, dueTime, scheduler);
            std::weak_ptr<State> weak = state;
            state->upstream.set(source.subscribe(Observer<T>::make(
                [weak](const T& value) {
                    if (auto alive = weak.lock())
                        alive->element(value);
                },
                [o](std::exception_ptr error) { o.onError(error); },
                [weak] {
                    if (auto alive = weak.lock())
                        alive->completed();
                })));
            return Disposables::create([state] {
                state->upstream.dispose();
                state->window.dispose();
            });
        });
    };
}

} // namespace orvo::platform::rx
