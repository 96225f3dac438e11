#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/detail/SerialDelivery.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace orvo::platform::rx {

// At most one element per `dueTime` on the scheduler, keeping the latest: an element that
// arrives while no window is open passes at once and opens a window of `dueTime`; of the
// elements that arrive during a window, the latest passes when the window ends, which opens
// the next window. A completion waits for that last element; an error goes out at once.
// Elements may arrive from any thread; nothing is delivered while the operator's lock is held.
inline auto throttle(Duration dueTime, SchedulerPtr scheduler) {
    return [dueTime, scheduler]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, dueTime, scheduler](Observer<T> o) {
            struct State : std::enable_shared_from_this<State> {
                State(Observer<T> observer, Duration span, SchedulerPtr on)
                    : dueTime(span), scheduler(std::move(on)), out(std::move(observer)) {}

                void element(const T& value) {
                    {
                        std::lock_guard lock(mutex);
                        if (windowOpen) {
                            latest = value;
                            return;
                        }
                        openWindow();
                        out.push(Event<T>::next(value));
                    }
                    out.drain();
                }

                void failed(std::exception_ptr error) {
                    {
                        std::lock_guard lock(mutex);
                        out.push(Event<T>::error(std::move(error)));
                    }
                    out.drain();
                }

                void completed() {
                    {
                        std::lock_guard lock(mutex);
                        if (latest)
                            completionWaiting = true;
                        else
                            out.push(Event<T>::completed());
                    }
                    out.drain();
                }

                // With the lock held.
                void openWindow() {
                    windowOpen = true;
                    std::weak_ptr<State> weak = this->weak_from_this();
                    window.set(scheduler->scheduleRelative(dueTime, [weak] {
                        if (auto state = weak.lock())
                            state->windowEnded();
                    }));
                }

                void windowEnded() {
                    {
                        std::lock_guard lock(mutex);
                        if (!latest) {
                            windowOpen = false;
                            return;
                        }
                        out.push(Event<T>::next(std::move(*latest)));
                        latest.reset();
                        openWindow();
                        if (completionWaiting)
                            out.push(Event<T>::completed());
                    }
                    out.drain();
                }

                std::mutex mutex;
                Duration dueTime;
                SchedulerPtr scheduler;
                bool windowOpen = false;
                bool completionWaiting = false;
                std::optional<T> latest;
                SerialDisposable window;
                SerialDisposable upstream;
                detail::SerialDelivery<T> out;
            };
            auto state = std::make_shared<State>(o, dueTime, scheduler);
            std::weak_ptr<State> weak = state;
            state->upstream.set(source.subscribe(Observer<T>::make(
                [weak](const T& value) {
                    if (auto alive = weak.lock())
                        alive->element(value);
                },
                [o, weak](std::exception_ptr error) {
                    if (auto alive = weak.lock())
                        alive->failed(std::move(error));
                    else
                        o.onError(std::move(error));
                },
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
