#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/detail/SerialDelivery.h"

#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace orvo::platform::rx {

// For each element of the source, emits combine(element, latest element of `other`); source
// elements that come before `other` has emitted are dropped. Fails when either fails;
// completes with the source (the end of `other` changes nothing). An exception thrown by
// `combine` ends the stream with it.
template <typename Other, typename Combine>
auto withLatestFrom(const Other& other, Combine combine) {
    using U = typename detail::ObservableOf<Other>::Element;
    return [second = Observable<U>(other.asObservable()),
            combine = std::move(combine)]<typename T>(const Observable<T>& source) {
        using R = std::decay_t<std::invoke_result_t<const Combine&, const T&, const U&>>;
        return Observable<R>::create([source, second, combine](Observer<R> o) {
            // `combine` runs and the downstream is called without the lock held.
            struct State {
                explicit State(Observer<R> observer) : out(std::move(observer)) {}
                std::mutex mutex;
                std::optional<U> latest;
                CompositeDisposable subscriptions;
                detail::SerialDelivery<R> out;

                void emit(Event<R> event) {
                    {
                        std::lock_guard lock(mutex);
                        out.push(std::move(event));
                    }
                    out.drain();
                }
            };
            auto state = std::make_shared<State>(o);
            state->subscriptions.add(second.subscribe(Observer<U>::make(
                [state](const U& value) {
                    std::lock_guard lock(state->mutex);
                    state->latest = value;
                },
                [state](std::exception_ptr error) { state->emit(Event<R>::error(std::move(error))); })));
            state->subscriptions.add(source.subscribe(Observer<T>::make(
                [state, combine](const T& value) {
                    std::optional<U> latest;
                    {
                        std::lock_guard lock(state->mutex);
                        latest = state->latest;
                    }
                    if (!latest)
                        return;
                    std::optional<R> combined;
                    try {
                        combined.emplace(combine(value, *latest));
                    } catch (...) {
                        state->emit(Event<R>::error(std::current_exception()));
                        return;
                    }
                    state->emit(Event<R>::next(std::move(*combined)));
                },
                [state](std::exception_ptr error) { state->emit(Event<R>::error(std::move(error))); },
                [state] { state->emit(Event<R>::completed()); })));
            return Disposables::create([state] { state->subscriptions.dispose(); });
        });
    };
}

// For each element of the source, emits the latest element of `other`.
template <typename Other>
auto withLatestFrom(const Other& other) {
    return withLatestFrom(other, [](const auto&, const auto& latest) { return latest; });
}

} // namespace orvo::platform::rx
