#pragma once

#include "platform/rx/Observable.h"

#include <memory>
#include <optional>

namespace orvo::platform::rx {

// The element the stream delivers synchronously on subscription, or none: the current value
// of a subject with one or of a replaying stream, none for a stream that does not deliver at
// once. Subscribes, keeps the last element delivered during subscribe(), and ends the
// subscription at once.
inline auto lastValue() {
    return []<typename T>(const Observable<T>& source) {
        auto slot = std::make_shared<std::optional<T>>();
        Disposable subscription = source.subscribe([slot](const T& value) { *slot = value; });
        subscription.dispose();
        return *slot;
    };
}

} // namespace orvo::platform::rx
