#pragma once

#include "RoridoDizi/AgendaObservation.h"
#include "platform/async/AsyncConventions.h"
#include "platform/async/Wakeup.h"

#include <QCoro/QCoroAsyncGenerator>
#include <QUuid>

#include <concepts>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace orvo::core {

namespace detail {

// Lets one registration's handler run only while the registration is open. Closing waits for
// a delivery in progress on another thread, so that once a cancel has returned the handler is
// never entered again; the main thread may close it from inside a delivery (its own or a
// nested one). A handler must therefore not wait for a thread that cancels its observation.
class DeliveryGate {
public:
    template <typename Delivery> void deliver(Delivery&& delivery) {
        const std::lock_guard guard(mutex_);
        if (open_)
            delivery();
    }
    void close() {
        const std::lock_guard guard(mutex_);
        open_ = false;
    }

private:
    std::recursive_mutex mutex_;
    bool open_ = true;
};

// Runs `work` at once on the main thread; from any other thread, posts it to the main thread
// without waiting for it.
void runOnMainThread(std::function<void()> work);

// The values sent to a stream that its consumer has not taken yet.
template <typename Value> struct StreamBuffer {
    std::deque<Value> values;
    std::optional<platform::Wakeup::Remote> consumerWaiting;

    void push(const Value& value) {
        values.push_back(value);
        // The consumer goes on after the sender's work, never inside a delivery.
        if (consumerWaiting)
            std::exchange(consumerWaiting, std::nullopt)->wakeLater();
    }
};

// The stream's frame owns the observation, so dropping the generator ends the registration.
template <typename Value>
QCoro::AsyncGenerator<Value>
drainStream([[maybe_unused]] std::shared_ptr<AgendaObservation> observation,
            std::shared_ptr<StreamBuffer<Value>> buffer) {
    for (;;) {
        while (buffer->values.empty()) {
            platform::Wakeup arrival;
            buffer->consumerWaiting = arrival.remote();
            co_await arrival.wait();
        }
        Value next = std::move(buffer->values.front());
        buffer->values.pop_front();
        co_yield next;
    }
}

} // namespace detail

// The fan-out of change values to registered handlers, on the main thread. `Value` is
// `std::monostate` for a signal without data.
//
// A handler is called for every value sent while its registration is open, in registration
// order. Cancelling an observation on the main thread stops its calls at once, also in the
// middle of a delivery; cancelling it on another thread waits for a call in progress and
// stops the calls too, while the entry itself leaves the list later, on the main thread.
// Observations hold the broadcaster weakly: cancelling one after the broadcaster is gone
// does nothing.
template <typename Value> class ChangeBroadcaster {
public:
    using Handler = std::function<void(const Value&)>;

    ChangeBroadcaster() = default;
    ChangeBroadcaster(const ChangeBroadcaster&) = delete;
    ChangeBroadcaster& operator=(const ChangeBroadcaster&) = delete;

    // Registers `handler` at the end of the list.
    [[nodiscard]] std::shared_ptr<AgendaObservation> observe(Handler handler) {
        platform::assertMainThread();
        auto entry = std::make_shared<const Entry>(Entry{QUuid::createUuid(), std::move(handler),
                                                         std::make_shared<detail::DeliveryGate>()});
        state_->observers.push_back(entry);
        return std::make_shared<AgendaObservation>(
            [list = std::weak_ptr<State>(state_), id = entry->id, gate = entry->gate] {
                gate->close();
                detail::runOnMainThread([list, id] {
                    if (const auto state = list.lock())
                        state->remove(id);
                });
            });
    }

    // Calls the handlers registered when the call begins; one registered meanwhile is first
    // called by the next send.
    void send(const Value& value) {
        platform::assertMainThread();
        // The copy keeps the entries alive even if a handler releases this broadcaster.
        const auto delivery = state_->observers;
        for (const auto& entry : delivery)
            entry->gate->deliver([&] { entry->handler(value); });
    }

    void send() requires std::same_as<Value, std::monostate> { send(std::monostate{}); }

    bool hasObservers() const {
        platform::assertMainThread();
        return !state_->observers.empty();
    }

    // Every value sent from now on, buffered without bound until the consumer takes it. The
    // registration ends when the consumer releases the generator.
    QCoro::AsyncGenerator<Value> stream() {
        auto buffer = std::make_shared<detail::StreamBuffer<Value>>();
        auto observation = observe([buffer](const Value& value) { buffer->push(value); });
        return detail::drainStream<Value>(std::move(observation), std::move(buffer));
    }

private:
    struct Entry {
        QUuid id;
        Handler handler;
        std::shared_ptr<detail::DeliveryGate> gate;
    };

    struct State {
        std::vector<std::shared_ptr<const Entry>> observers;

        void remove(const QUuid& id) {
            std::erase_if(observers, [&id](const auto& entry) { return entry->id == id; });
        }
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace orvo::core
