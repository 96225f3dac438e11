#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/detail/Forward.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace orvo::platform::rx {

// Maps each element to an inner stream (an Observable, Single, Maybe or Completable) and
// merges all inner streams. Completes when the source and every inner stream have
// completed; fails as soon as any fails. An exception thrown by the selector ends the stream.
template <typename Selector>
auto flatMap(Selector selector) {
    return [selector = std::move(selector)]<typename T>(const Observable<T>& source) {
        using Inner = detail::ObservableOf<std::invoke_result_t<const Selector&, const T&>>;
        using R = typename Inner::Element;
        return Observable<R>::create([source, selector](Observer<R> o) {
            struct State {
                std::recursive_mutex mutex;
                std::size_t active = 1; // the source itself
                CompositeDisposable subscriptions;
            };
            auto state = std::make_shared<State>();
            auto completeOne = [o, state] {
                std::lock_guard lock(state->mutex);
                if (--state->active == 0)
                    o.onCompleted();
            };
            auto fail = [o, state](std::exception_ptr error) {
                std::lock_guard lock(state->mutex);
                o.onError(error);
            };
            state->subscriptions.add(source.subscribe(Observer<T>::make(
                [o, state, selector, completeOne, fail](const T& value) {
                    Inner inner;
                    if (!detail::callGuarded(o, [&] { inner = selector(value).asObservable(); }))
                        return;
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
                        [o, state](const R& element) {
                            std::lock_guard lock(state->mutex);
                            o.onNext(element);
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
