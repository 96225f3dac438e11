#pragma once

#include "platform/rx/Observable.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace orvo::platform::rx {

// A stream made anew for each subscription by the factory, which returns an Observable (or
// anything with asObservable()). A factory that throws fails that subscription.
template <typename Factory>
auto deferred(Factory factory) {
    using Made = detail::ObservableOf<std::invoke_result_t<Factory&>>;
    using T = typename Made::Element;
    return Observable<T>::create([factory = std::move(factory)](Observer<T> o) mutable {
        Made made;
        try {
            made = factory().asObservable();
        } catch (...) {
            o.onError(std::current_exception());
            return Disposable();
        }
        return made.subscribe(std::move(o));
    });
}

} // namespace orvo::platform::rx
