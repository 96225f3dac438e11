#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/detail/Forward.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace orvo::platform::rx {

// Drops an element when areEqual(previous, element) is true, `previous` being the last element
// passed on. The first element always passes. An exception thrown by the comparator ends the
// stream with it.
template <typename AreEqual>
auto distinctUntilChanged(AreEqual areEqual) {
    return [areEqual = std::move(areEqual)]<typename T>(const Observable<T>& source) {
        return Observable<T>::create([source, areEqual](Observer<T> o) mutable {
            auto previous = std::make_shared<std::optional<T>>();
            return source.subscribe(
                detail::forwarding<T>(o, [o, previous, areEqual](const T& value) mutable {
                    bool same = false;
                    if (*previous &&
                        !detail::callGuarded(o, [&] { same = areEqual(**previous, value); }))
                        return;
                    if (same)
                        return;
                    *previous = value;
                    o.onNext(value);
                }));
        });
    };
}

// Drops an element equal (==) to the last one passed on.
inline auto distinctUntilChanged() { return distinctUntilChanged(std::equal_to<>()); }

// Drops an element whose key equals (==) the key of the last one passed on.
template <typename Key>
auto distinctUntilChangedBy(Key key) {
    return distinctUntilChanged(
        [key = std::move(key)](const auto& a, const auto& b) { return key(a) == key(b); });
}

} // namespace orvo::platform::rx
