#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/detail/Sink.h"

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace orvo::platform::rx {

// A stream of T: a subscribe function behind a small shared handle. Copies share the function;
// each subscription runs it anew (a cold stream) unless the function reaches a shared source
// such as a subject.
//
// Every subscription goes through a guard: a subscriber never sees an event after its
// subscription was disposed, never sees anything after the terminal event, and the upstream
// subscription ends as soon as the stream has terminated.
//
// Operators are applied with `|`: `source | rx::map(f) | rx::filter(g)`. Each operator lives
// in a header of its own; platform/rx/Rx.h includes them all.
template <typename T>
class Observable {
public:
    using Element = T;
    using SubscribeFunction = std::function<Disposable(Observer<T>)>;

    // A stream that never emits anything, like rx::never().
    Observable() = default;

    // The function is called once per subscription with the subscriber's guarded observer and
    // returns what ends that subscription.
    static Observable create(SubscribeFunction subscribe) {
        return Observable(std::make_shared<const SubscribeFunction>(std::move(subscribe)));
    }

    [[nodiscard]] Disposable subscribe(Observer<T> observer) const {
        auto sink = std::make_shared<detail::Sink<T>>(std::move(observer));
        if (subscribe_ && *subscribe_)
            sink->setUpstream((*subscribe_)(Observer<T>(sink)));
        return Disposable(sink);
    }

    [[nodiscard]] Disposable subscribe(typename Observer<T>::OnNext onNext,
                                       typename Observer<T>::OnError onError = {},
                                       typename Observer<T>::OnCompleted onCompleted = {}) const {
        return subscribe(
            Observer<T>::make(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }

    const Observable& asObservable() const { return *this; }

private:
    explicit Observable(std::shared_ptr<const SubscribeFunction> subscribe)
        : subscribe_(std::move(subscribe)) {}

    std::shared_ptr<const SubscribeFunction> subscribe_;
};

namespace detail {

template <typename Source>
using ObservableOf = std::remove_cvref_t<decltype(std::declval<const Source&>().asObservable())>;

template <typename Source>
concept StreamSource = requires(const Source& source) {
    typename ObservableOf<Source>::Element;
    requires std::same_as<ObservableOf<Source>, Observable<typename ObservableOf<Source>::Element>>;
};

} // namespace detail

// Applies an operator to a stream, or to anything that offers asObservable() (subjects,
// relays, Single, Maybe, Completable, test observables).
template <detail::StreamSource Source, typename Operator>
    requires std::invocable<Operator, const detail::ObservableOf<Source>&>
decltype(auto) operator|(const Source& source, Operator&& op) {
    return std::invoke(std::forward<Operator>(op), source.asObservable());
}

} // namespace orvo::platform::rx
