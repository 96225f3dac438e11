/*
 * Joins the latest elements of several streams into one stream. For each subscription, both
 * overloads build a State that has one optional slot per source and counts the filled slots and
 * the completed sources. A source's callback updates the State under its mutex, pushes any
 * resulting event to the delivery queue within the same lock, and drains the queue after releasing
 * it. The first overload takes a fixed list of sources whose element types may differ and emits
 * tuples; the second takes a vector of one type and emits vectors in source order.
 */
#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/detail/SerialDelivery.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace orvo::platform::rx {

// Once every source has emitted, emits the tuple of the latest elements of all of them each
// time any one emits. Completes when all sources have completed; fails as soon as one fails.
// Sources may emit from different threads: delivery is serialised, in the order the elements
// arrived, and never made while the operator's lock is held.
template <typename... Sources>
    requires(sizeof...(Sources) >= 2)
auto combineLatest(const Sources&... sources) {
    using Tuple = std::tuple<typename detail::ObservableOf<Sources>::Element...>;
    constexpr std::size_t count = sizeof...(Sources);
    // Copied here because the arguments are references, which may be gone by the time someone
    // subscribes.
    auto observables = std::make_tuple(Observable(sources.asObservable())...);

    return Observable<Tuple>::create([observables](Observer<Tuple> o) {
        struct State {
            explicit State(Observer<Tuple> observer) : out(std::move(observer)) {}
            std::mutex mutex;
            std::tuple<std::optional<typename detail::ObservableOf<Sources>::Element>...> latest;
            // Filled slots in latest. A slot is never emptied again, so this stops growing at
            // count.
            std::size_t withValue = 0;
            std::size_t completed = 0;
            CompositeDisposable subscriptions;
            detail::SerialDelivery<Tuple> out;
        };
        auto state = std::make_shared<State>(o);

        // The index travels as a type, because std::get and std::tuple_element_t need it at
        // compile time.
        auto subscribeOne = [&]<std::size_t index>(std::integral_constant<std::size_t, index>) {
            using Element = std::tuple_element_t<index, Tuple>;
            state->subscriptions.add(std::get<index>(observables).subscribe(Observer<Element>::make(
                [state](const Element& value) {
                    {
                        std::lock_guard lock(state->mutex);
                        auto& slot = std::get<index>(state->latest);
                        // Counts a source's first element only. With two sources, 1 and 2 from the
                        // first and then x from the second take withValue through 1, 1, 2; the
                        // first tuple is (2, x), and 1 is never emitted.
                        if (!slot)
                            ++state->withValue;
                        slot = value;
                        // Pushed under the lock that guards the slots, so the queue has the tuples
                        // in the order of the updates.
                        if (state->withValue == count)
                            state->out.push(Event<Tuple>::next(std::apply(
                                [](const auto&... values) { return Tuple(*values...); }, state->latest)));
                    }
                    // Outside the lock, because an observer may react by making a source emit,
                    // which locks this mutex again.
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
                        // A completed source keeps its slot, so its last element still combines
                        // with later ones from the others.
                        if (++state->completed == count)
                            state->out.push(Event<Tuple>::completed());
                    }
                    state->out.drain();
                })));
        };
        // Subscribes from left to right. If the first source emits 1, 2 inside subscribe() and the
        // second then emits x, y, the results are (2, x) and (2, y).
        [&]<std::size_t... indices>(std::index_sequence<indices...>) {
            (subscribeOne(std::integral_constant<std::size_t, indices>()), ...);
        }(std::make_index_sequence<count>());

        return Disposables::create([state] { state->subscriptions.dispose(); });
    });
}

// The same over any number of sources of one type; with no sources it completes at once.
template <typename T>
Observable<std::vector<T>> combineLatest(std::vector<Observable<T>> sources) {
    return Observable<std::vector<T>>::create([sources](Observer<std::vector<T>> o) {
        // With no source no callback would ever run, so the completion test below would never be
        // reached.
        if (sources.empty()) {
            o.onCompleted();
            return Disposable();
        }
        struct State {
            explicit State(Observer<std::vector<T>> observer) : out(std::move(observer)) {}
            std::mutex mutex;
            std::vector<std::optional<T>> latest;
            std::size_t withValue = 0;
            std::size_t completed = 0;
            CompositeDisposable subscriptions;
            detail::SerialDelivery<std::vector<T>> out;
        };
        auto state = std::make_shared<State>(o);
        // Sized before the first subscription, because a source may emit inside subscribe() and
        // its callback writes to its slot by index.
        state->latest.resize(sources.size());
        const std::size_t count = sources.size();
        for (std::size_t index = 0; index < count; ++index) {
            state->subscriptions.add(sources[index].subscribe(Observer<T>::make(
                [state, index, count](const T& value) {
                    {
                        std::lock_guard lock(state->mutex);
                        if (!state->latest[index])
                            ++state->withValue;
                        state->latest[index] = value;
                        if (state->withValue == count) {
                            std::vector<T> values;
                            values.reserve(count);
                            // Every slot is filled once withValue equals count, so each
                            // dereference is valid. The elements are copied, since the slots must
                            // keep them for the next combination.
                            for (const auto& latest : state->latest)
                                values.push_back(*latest);
                            state->out.push(Event<std::vector<T>>::next(std::move(values)));
                        }
                    }
                    state->out.drain();
                },
                [state](std::exception_ptr error) {
                    {
                        std::lock_guard lock(state->mutex);
                        state->out.push(Event<std::vector<T>>::error(std::move(error)));
                    }
                    state->out.drain();
                },
                [state, count] {
                    {
                        std::lock_guard lock(state->mutex);
                        if (++state->completed == count)
                            state->out.push(Event<std::vector<T>>::completed());
                    }
                    state->out.drain();
                })));
        }
        return Disposables::create([state] { state->subscriptions.dispose(); });
    });
}

} // namespace orvo::platform::rx
