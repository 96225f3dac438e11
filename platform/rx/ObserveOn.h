#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Event.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/SerialWorker.h"

#include <memory>
#include <utility>

namespace orvo::platform::rx {

// Delivers every event (elements, error, completion) through the scheduler, each as its own
// scheduled action, so the scheduler's order is the delivery order. On the current-thread
// scheduler an event sent while the thread is already delivering through it waits for the
// running delivery to end; on the main-thread scheduler every event is queued to the main
// thread. On a scheduler that runs actions concurrently (a thread pool) each subscription
// delivers through a serial worker of its own: its events arrive one at a time and in order,
// so an element is never overtaken by the completion that follows it. Disposing the
// subscription cancels what is still waiting.
inline auto observeOn(ImmediateSchedulerPtr scheduler) {
    return [scheduler]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, scheduler](Observer<T> o) {
            struct State {
                // Held for as long as the subscription, not by the upstream observer, which
                // goes as soon as the source has ended: destroying the worker cancels what
                // it still holds.
                ImmediateSchedulerPtr worker;
                CompositeDisposable scheduled;
                SerialDisposable upstream;
            };
            auto state = std::make_shared<State>();
            state->worker = serialWorker(scheduler);
            std::weak_ptr<State> weak = state;
            auto deliver = [o, weak](Event<T> event) {
                auto alive = weak.lock();
                if (!alive)
                    return;
                // The slot is in the group before scheduling, so an action that runs inside
                // schedule() can remove it.
                auto slot = std::make_shared<SerialDisposable>();
                const auto key =
                    alive->scheduled.add(Disposables::create([slot] { slot->dispose(); }));
                slot->set(alive->worker->schedule([o, weak, key, event = std::move(event)] {
                    if (auto current = weak.lock())
                        current->scheduled.remove(key);
                    o.on(event);
                }));
            };
            state->upstream.set(source.subscribe(Observer<T>::make(
                [deliver](const T& value) { deliver(Event<T>::next(value)); },
                [deliver](std::exception_ptr error) { deliver(Event<T>::error(error)); },
                [deliver] { deliver(Event<T>::completed()); })));
            return Disposables::create([state] {
                state->upstream.dispose();
                state->scheduled.dispose();
            });
        });
    };
}

} // namespace orvo::platform::rx
