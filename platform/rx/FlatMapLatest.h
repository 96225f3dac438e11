#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/detail/Forward.h"
#include "platform/rx/detail/SerialDelivery.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace orvo::platform::rx {

// Maps each element to an inner stream (an Observable, Single, Maybe or Completable) and
// follows only the latest one. For a new element the selector runs first, then the previous
// inner stream is disposed, then the new one is subscribed. Completes when the source and
// the current inner stream have completed; fails as soon as either fails. An exception
// thrown by the selector ends the stream. Inner streams and the source may emit from any
// thread; delivery is serialised and never made while the operator's lock is held.
template <typename Selector>
auto flatMapLatest(Selector selector) {
    return [selector = std::move(selector)]<typename T>(const Observable<T>& source) {
        using Inner = detail::ObservableOf<std::invoke_result_t<const Selector&, const T&>>;
        using R = typename Inner::Element;
        return Observable<R>::create([source, selector](Observer<R> o) {
            struct State {
                explicit State(Observer<R> observer) : out(std::move(observer)) {}
                std::mutex mutex;
                std::uint64_t latest = 0;
                bool hasInner = false;
                bool sourceCompleted = false;
                SerialDisposable inner;
                SerialDisposable outer;
                detail::SerialDelivery<R> out;

                // Queues what `change` decides under the lock, then delivers it without.
                void emit(const std::function<void()>& change) {
                    {
                        std::lock_guard lock(mutex);
                        change();
                    }
                    out.drain();
                }
            };
            auto state = std::make_shared<State>(o);
            state->outer.set(source.subscribe(Observer<T>::make(
                [state, selector](const T& value) {
                    Inner inner;
                    std::exception_ptr failure;
                    try {
                        inner = selector(value).asObservable();
                    } catch (...) {
                        failure = std::current_exception();
                    }
                    if (failure) {
                        state->emit([&] { state->out.push(Event<R>::error(failure)); });
                        return;
                    }
                    std::uint64_t id = 0;
                    {
                        std::lock_guard lock(state->mutex);
                        id = ++state->latest;
                        state->hasInner = true;
                    }
                    auto slot = std::make_shared<SerialDisposable>();
                    state->inner.set(Disposables::create([slot] { slot->dispose(); }));
                    slot->set(inner.subscribe(Observer<R>::make(
                        [state, id](const R& element) {
                            state->emit([&] {
                                if (state->latest == id)
                                    state->out.push(Event<R>::next(element));
                            });
                        },
                        [state, id](std::exception_ptr error) {
                            state->emit([&] {
                                if (state->latest == id)
                                    state->out.push(Event<R>::error(error));
                            });
                        },
                        [state, id] {
                            state->emit([&] {
                                if (state->latest != id)
                                    return;
                                state->hasInner = false;
                                if (state->sourceCompleted)
                                    state->out.push(Event<R>::completed());
                            });
                        })));
                },
                [state](std::exception_ptr error) {
                    state->emit([&] { state->out.push(Event<R>::error(error)); });
                },
                [state] {
                    state->emit([&] {
                        state->sourceCompleted = true;
                        if (!state->hasInner)
                            state->out.push(Event<R>::completed());
                    });
                })));
            return Disposables::create([state] {
                state->outer.dispose();
                state->inner.dispose();
            });
        });
    };
}

} // namespace orvo::platform::rx
