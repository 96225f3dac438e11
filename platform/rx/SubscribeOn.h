#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"

#include <memory>

namespace orvo::platform::rx {

// Subscribes to the source from an action of the scheduler. Disposing before that action
// ran means the source is never subscribed; disposing later ends the source subscription on
// the disposing thread. It hands the scheduler that one action only, so it needs no serial
// worker even on a thread pool: the source's own events leave from where the source sends them.
inline auto subscribeOn(ImmediateSchedulerPtr scheduler) {
    return [scheduler]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, scheduler](Observer<T> o) {
            auto subscriptions = std::make_shared<CompositeDisposable>();
            std::weak_ptr<CompositeDisposable> weak = subscriptions;
            subscriptions->add(scheduler->schedule([source, o, weak] {
                if (auto group = weak.lock())
                    group->add(source.subscribe(o));
            }));
            return Disposable(subscriptions);
        });
    };
}

} // namespace orvo::platform::rx
