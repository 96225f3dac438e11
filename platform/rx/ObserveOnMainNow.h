#pragma once

#include "platform/rx/Event.h"
#include "platform/rx/MainDelivery.h"
#include "platform/rx/detail/MainThread.h"
#include "platform/rx/Observable.h"

#include <memory>
#include <mutex>
#include <utility>

namespace orvo::platform::rx {

// Delivers every event (elements, error, completion) on the main thread, synchronously when
// it arrives on the main thread while nothing of this subscription waits in the main queue,
// else through the main queue. So events are never dropped or reordered: once one waits in
// the queue, later ones, even those sent on the main thread, queue behind it; and an event
// sent on the main thread with nothing queued arrives before the send returns, keeping views
// in step with the code that changed them. Subscribable from any thread; events queued for a
// subscription that was disposed are dropped.
inline auto observeOnMainNow() {
    return []<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source](Observer<T> o) {
            auto delivery = std::make_shared<MainDelivery>();
            auto forward = [o, delivery](Event<T> event) {
                if (detail::onMainThread()) {
                    std::unique_lock lock(delivery->lock);
                    if (delivery->pending == 0) {
                        lock.unlock();
                        o.on(event);
                        return;
                    }
                }
                {
                    std::lock_guard lock(delivery->lock);
                    ++delivery->pending;
                }
                detail::postToMainThread([o, delivery, event = std::move(event)] {
                    {
                        std::lock_guard lock(delivery->lock);
                        --delivery->pending;
                    }
                    o.on(event);
                });
            };
            return source.subscribe(Observer<T>::make(
                [forward](const T& value) { forward(Event<T>::next(value)); },
                [forward](std::exception_ptr error) { forward(Event<T>::error(error)); },
                [forward] { forward(Event<T>::completed()); }));
        });
    };
}

} // namespace orvo::platform::rx
