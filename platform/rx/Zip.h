/*
 * Builds an operator that buffers each source's elements in a queue of its own and emits a tuple
 * as soon as no queue is empty. One State per subscription holds the queues, the completion flags
 * and the outgoing events. Source callbacks change it under its mutex, push the resulting events
 * to `out` in that same locked section, and drain after unlocking. A faster source's surplus stays
 * queued, with no upper limit, until the others catch up.
 */
#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/detail/SerialDelivery.h"

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

namespace orvo::platform::rx {

// Pairs the sources' elements by position: the n-th tuple holds the n-th element of each
// source. Completes once a completed source has no element left to pair; fails as soon as
// one fails. Sources may emit from different threads: delivery is serialised and never made
// while the operator's lock is held.
template <typename... Sources>
    requires(sizeof...(Sources) >= 2)
auto zip(const Sources&... sources) {
    using Tuple = std::tuple<typename detail::ObservableOf<Sources>::Element...>;
    constexpr std::size_t count = sizeof...(Sources);
    auto observables = std::make_tuple(Observable(sources.asObservable())...);

    return Observable<Tuple>::create([observables](Observer<Tuple> o) {
        struct State {
            explicit State(Observer<Tuple> observer) : out(std::move(observer)) {}
            std::mutex mutex;
            std::tuple<std::deque<typename detail::ObservableOf<Sources>::Element>...> queues;
            std::array<bool, count> completed{};
            CompositeDisposable subscriptions;
            detail::SerialDelivery<Tuple> out;

            // True only when all queues hold an element: the fold uses &&, so one empty queue
            // makes it false.
            bool anyReady() {
                return std::apply([](const auto&... queue) { return (!queue.empty() && ...); },
                                  queues);
            }
            // Call only with the lock held and after anyReady() returned true, as front() on an
            // empty deque is undefined.
            Tuple takeFront() {
                return std::apply(
                    [](auto&... queue) {
                        Tuple front(std::move(queue.front())...);
                        (queue.pop_front(), ...);
                        return front;
                    },
                    queues);
            }
            // A completed source with nothing queued can never pair again.
            bool exhausted() {
                return [&]<std::size_t... indices>(std::index_sequence<indices...>) {
                    return ((completed[indices] && std::get<indices>(queues).empty()) || ...);
                }(std::make_index_sequence<count>());
            }
        };
        auto state = std::make_shared<State>(o);

        // The index travels as a type, so that it stays a compile-time constant usable in
        // std::get.
        auto subscribeOne = [&]<std::size_t index>(std::integral_constant<std::size_t, index>) {
            using Element = std::tuple_element_t<index, Tuple>;
            state->subscriptions.add(std::get<index>(observables).subscribe(Observer<Element>::make(
                [state](const Element& value) {
                    {
                        std::lock_guard lock(state->mutex);
                        std::get<index>(state->queues).push_back(value);
                        // One check is enough: some queue was empty before this push, so one
                        // element can complete at most one tuple.
                        if (state->anyReady())
                            state->out.push(Event<Tuple>::next(state->takeFront()));
                        // Checked after the take, so the last tuple precedes completion. If A sent
                        // 1, 2 and completed while B sent only x, 2 is still queued; B's y yields
                        // (2, y), empties A's queue and then completes.
                        if (state->exhausted())
                            state->out.push(Event<Tuple>::completed());
                    }
                    // A handler may emit into a source again, which would lock the non-recursive
                    // mutex a second time if it were still held here.
                    state->out.drain();
                },
                [state](std::exception_ptr error) {
                    {
                        std::lock_guard lock(state->mutex);
                        state->out.push(Event<Tuple>::error(std::move(error)));
                    }
                    state->out.drain();
                },
                [state] {
                    {
                        std::lock_guard lock(state->mutex);
                        state->completed[index] = true;
                        if (state->exhausted())
                            state->out.push(Event<Tuple>::completed());
                    }
                    state->out.drain();
                })));
        };
        // Subscribes from left to right; what an earlier source emits during its subscription
        // waits in its queue.
        [&]<std::size_t... indices>(std::index_sequence<indices...>) {
            (subscribeOne(std::integral_constant<std::size_t, indices>()), ...);
        }(std::make_index_sequence<count>());

        return Disposables::create([state] { state->subscriptions.dispose(); });
    });
}

} // namespace orvo::platform::rx
