/*
 * Builds an operator whose subscriptions each own a shared State, reached by the source's
 * callbacks, the inner stream's callbacks and the returned Disposable. The callbacks decide under
 * State's mutex what to push into the outgoing queue, then drain it after unlocking. The hasInner
 * flag is the gate: an element claims it, the inner stream's completion frees it, and together
 * with sourceCompleted it decides which side pushes the final event.
 */
#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/detail/Forward.h"
#include "platform/rx/detail/SerialDelivery.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace orvo::platform::rx {

// Maps an element to an inner stream (an Observable, Single, Maybe or Completable) only while
// no inner stream is running; elements that arrive meanwhile are dropped without calling the
// selector. Completes when the source and the running inner stream have completed; fails as
// soon as either fails. An exception thrown by the selector ends the stream. Delivery is
// serialised and never made while the operator's lock is held.
template <typename Selector>
auto flatMapFirst(Selector selector) {
    return [selector = std::move(selector)]<typename T>(const Observable<T>& source) {
        using Inner = detail::ObservableOf<std::invoke_result_t<const Selector&, const T&>>;
        using R = typename Inner::Element;
        return Observable<R>::create([source, selector](Observer<R> o) {
            struct State {
                explicit State(Observer<R> observer) : out(std::move(observer)) {}
                std::mutex mutex;
                bool hasInner = false;
                bool sourceCompleted = false;
                SerialDisposable inner;
                SerialDisposable outer;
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
            state->outer.set(source.subscribe(Observer<T>::make(
                [state, selector](const T& value) {
                    {
                        std::lock_guard lock(state->mutex);
                        if (state->hasInner)
                            return;
                        // Checked and claimed under one lock, so of two elements arriving together
                        // only one starts an inner stream. The claim precedes the selector, so an
                        // element sent from inside the selector is dropped too. If A's inner
                        // stream ends between B and C, then A and C are mapped and B is lost.
                        state->hasInner = true;
                    }
                    Inner inner;
                    try {
                        inner = selector(value).asObservable();
                    } catch (...) {
                        const std::exception_ptr failure = std::current_exception();
                        // hasInner stays true on this path, so elements that still arrive after
                        // the error never reach the selector.
                        state->emit([&] { state->out.push(Event<R>::error(failure)); });
                        return;
                    }
                    // Each inner stream gets its own slot, stored in state->inner before
                    // subscribing. If the inner stream ends inside subscribe() and a new element
                    // starts another at once, the late slot->set() fills only this slot and leaves
                    // the newer subscription in place.
                    auto slot = std::make_shared<SerialDisposable>();
                    state->inner.set(Disposables::create([slot] { slot->dispose(); }));
                    slot->set(inner.subscribe(Observer<R>::make(
                        [state](const R& element) {
                            state->emit([&] { state->out.push(Event<R>::next(element)); });
                        },
                        [state](std::exception_ptr error) {
                            state->emit([&] { state->out.push(Event<R>::error(error)); });
                        },
                        [state] {
                            state->emit([&] {
                                state->hasInner = false;
                                // Each side tests the other's flag under the same mutex, so
                                // whichever ends last pushes the completion.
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
