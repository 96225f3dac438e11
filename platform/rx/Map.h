#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/Forward.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace orvo::platform::rx {

// Replaces each element by transform(element). An exception thrown by the transform ends the
// stream with it as the error.
template <typename Transform>
auto map(Transform transform) {
    return [transform = std::move(transform)]<typename T>(const Observable<T>& source) {
        using R = std::decay_t<std::invoke_result_t<const Transform&, const T&>>;
        return Observable<R>::create([source, transform](Observer<R> o) {
            return source.subscribe(detail::forwarding<T>(o, [o, transform](const T& value) {
                std::optional<R> mapped;
                if (detail::callGuarded(o, [&] { mapped.emplace(transform(value)); }))
                    o.onNext(*mapped);
            }));
        });
    };
}

// Replaces each element by transform(element), which returns an optional; an absent result
// becomes `orValue`. An exception thrown by the transform ends the stream with it.
template <typename Transform, typename Value>
auto map(Transform transform, Value orValue) {
    return rx::map(
        [transform = std::move(transform), orValue = std::move(orValue)](const auto& value) {
            auto result = transform(value);
            return result ? std::move(*result) : orValue;
        });
}

// Replaces each element by the same constant value.
template <typename Value>
auto mapTo(Value value) {
    return rx::map([value = std::move(value)](const auto&) { return value; });
}

} // namespace orvo::platform::rx
