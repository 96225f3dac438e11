#pragma once

#include "platform/rx/AsVoid.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Map.h"
#include "platform/rx/Observable.h"
#include "platform/rx/StartWith.h"
#include "platform/rx/Unit.h"

#include <tuple>

namespace orvo::platform::rx {

// Emits the source's latest element whenever the source emits and whenever the trigger
// fires: the source's first element passes at once, every later one passes, every trigger
// signal after the first element re-emits the latest one, and trigger signals before the
// first element produce nothing. Used to re-emit current state on demand.
template <typename Trigger>
auto repeat(const Trigger& trigger) {
    using U = typename detail::ObservableOf<Trigger>::Element;
    return [trigger = Observable<U>(trigger.asObservable())]<typename T>(
               const Observable<T>& source) {
        return combineLatest(source, trigger | asVoid() | startWith(Unit{})) |
               map([](const std::tuple<T, Unit>& pair) { return std::get<0>(pair); });
    };
}

} // namespace orvo::platform::rx
