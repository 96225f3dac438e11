#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/Forward.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace orvo::platform::rx {

// Applies the transform, which returns a std::optional, and passes only present results,
// unwrapped. An exception thrown by the transform ends the stream with it.
template <typename Transform>
auto compactMap(Transform transform) {
    return [transform = std::move(transform)]<typename T>(const Observable<T>& source) {
        using Result = std::decay_t<std::invoke_result_t<const Transform&, const T&>>;
        using R = typename Result::value_type;
        return Observable<R>::create([source, transform](Observer<R> o) {
            return source.subscribe(detail::forwarding<T>(o, [o, transform](const T& value) {
                Result result;
                if (detail::callGuarded(o, [&] { result = transform(value); }) && result)
                    o.onNext(*result);
            }));
        });
    };
}

} // namespace orvo::platform::rx
