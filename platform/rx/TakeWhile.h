#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/Forward.h"

#include <utility>

namespace orvo::platform::rx {

enum class TakeWhileBehavior {
    exclusive, // the first element that fails the predicate is dropped
    inclusive, // the first element that fails the predicate is passed, then the stream ends
};

// Passes elements while the predicate holds, then completes. An exception thrown by the
// predicate ends the stream with it.
template <typename Predicate>
auto takeWhile(Predicate predicate, TakeWhileBehavior behavior = TakeWhileBehavior::exclusive) {
    return [predicate = std::move(predicate), behavior]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, predicate, behavior](Observer<T> o) {
            return source.subscribe(
                detail::forwarding<T>(o, [o, predicate, behavior](const T& value) {
                    bool holds = false;
                    if (!detail::callGuarded(o, [&] { holds = predicate(value); }))
                        return;
                    if (holds || behavior == TakeWhileBehavior::inclusive)
                        o.onNext(value);
                    if (!holds)
                        o.onCompleted();
                }));
        });
    };
}

} // namespace orvo::platform::rx
