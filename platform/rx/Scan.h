#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/Forward.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace orvo::platform::rx {

// Emits the running accumulation: accumulator(previous, element), starting from the seed,
// afresh for each subscription. An exception thrown by the accumulator ends the stream.
template <typename Seed, typename Accumulator>
auto scan(Seed seed, Accumulator accumulator) {
    return [seed = std::move(seed),
            accumulator = std::move(accumulator)]<typename T>(const Observable<T>& source) {
        using R = std::decay_t<Seed>;
        return Observable<R>::create([source, seed, accumulator](Observer<R> o) {
            auto state = std::make_shared<R>(seed);
            return source.subscribe(
                detail::forwarding<T>(o, [o, state, accumulator](const T& value) {
                    if (detail::callGuarded(o, [&] { *state = accumulator(*state, value); }))
                        o.onNext(*state);
                }));
        });
    };
}

} // namespace orvo::platform::rx
