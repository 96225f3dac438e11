#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/detail/Forward.h"
#include "platform/rx/detail/SerialDelivery.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace orvo::platform::rx {

// Maps each element to an inner stream (an Observable, Single, Maybe or Completable) and
// merges all inner streams. Completes when the source and every inner stream have
// completed; fails as soon as any fails. An exception thrown by the selector ends the stream.
// Inner streams may emit from any thread; delivery is serialised and never made while the
// operator's lock is held.
template <typename Selector>
auto flatMap(Selector selector) {
    return [selector = std::move(selector)]<typename T>(const Observable<T>& source) {
        using Inner = detail::ObservableOf<std::invoke_result_t<const Selector&, const T&>>;
        using R = typename Inner::Element;
        return Observable<R>::create([source, selector](Observer<R> o) {
            struct State {
                explicit State(Observer<R> observer) : out(std::move(observer)) {}
                std::mutex mutex;
                std::size_t active = 1; // the source itself
                CompositeDisposable subscriptions;
                detail::SerialDelivery<R> out;

                void emit(const std::function<void()>& change) {
                    {
                        std::lock_guard lock(mutex);
                        change();
                    }
                    out.drain();
                }
            };
            auto state = std::make_shared<State>(o);
            auto completeOne = [state] {
                state->emit([&] {
                    if (--state->active == 0)
                        state->out.push(Event<R>::completed());
                });
            };
            auto fail = [state](std::exception_ptr error) {
                state->emit([&] { state->out.push(Event<R>::error(error)); });
            };
            state->subscriptions.add(source.subscribe(Observer<T>::make(
                [state, selector, completeOne, fail](const T& value) {
                    Inner inner;
                    try {
                        inner = selector(value).asObservable();
                    } catch (...) {
                        fail(std::current_exception());
                        return;
                    }
                    {
                        std::lock_guard lock(state->mutex);
                        ++state->active;
                    }
                    // The slot is in the group before the inner stream is subscribed, so an
                    // inner stream that completes inside subscribe() removes it cleanly.
                    auto slot = std::make_shared<SerialDisposable>();
                    const auto key =
                        state->subscriptions.add(Disposables::create([slot] { slot->dispose(); }));
                    slot->set(inner.subscribe(Observer<R>::make(
                        [state](const R& element) {
                            state->emit([&] { state->out.push(Event<R>::next(element)); });
                        },
                        fail,
                        [state, key, completeOne] {
                            completeOne();
                            state->subscriptions.remove(key);
                        })));
                },
                fail, completeOne)));
            return Disposables::create([state] { state->subscriptions.dispose(); });
        });
    };
}

} // namespace orvo::platform::rx
