#pragma once

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/CurrentThreadScheduler.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Scheduler.h"

namespace orvo::platform::rx {

// A view model's input and output made in one step: what is sent to `input` comes out of
// `output`, delivered through the scheduler.
template <typename T>
struct Pipe {
    Observable<T> output;
    Observer<T> input;
};

// Over a plain subject. With the default current-thread scheduler, events are delivered on
// the sending thread, and one sent while that thread is already delivering through the
// trampoline is delivered, in order, when the running delivery ends.
template <typename T>
Pipe<T> pipe(ImmediateSchedulerPtr scheduler = CurrentThreadScheduler::instance()) {
    PublishSubject<T> subject;
    return Pipe<T>{subject | observeOn(std::move(scheduler)), subject.asObserver()};
}

// Over a subject with a current value, seeded with `value`.
template <typename T>
Pipe<T> pipe(T value, ImmediateSchedulerPtr scheduler = CurrentThreadScheduler::instance()) {
    BehaviorSubject<T> subject(std::move(value));
    return Pipe<T>{subject | observeOn(std::move(scheduler)), subject.asObserver()};
}

} // namespace orvo::platform::rx
