#pragma once

#include "platform/async/AsyncConventions.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <list>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace orvo::platform {

namespace detail {
std::uint64_t nextSharedTaskId();
}

// One running operation that several callers await. Whoever makes it starts the operation;
// every copy refers to the same operation, and every `co_await` on any copy yields the same
// value (a copy of it) or rethrows the same exception, also after it has finished.
//
// Copies share an identity (`==`, `id()`), so that code holding a task in a field can tell,
// after an await, whether the field still holds that same task. Dropping every copy does not
// stop the operation: it runs to its end and answers the callers still waiting. A waiting
// coroutine whose frame is destroyed mid-wait is forgotten, never resumed. Main thread only.
template <typename T> class SharedTask {
    struct Waiter;

    struct State {
        std::uint64_t id = detail::nextSharedTaskId();
        bool finished = false;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        std::exception_ptr error;
        std::list<Waiter*> waiters;
    };

    struct Waiter {
        explicit Waiter(std::shared_ptr<State> shared) : state(std::move(shared)) {}
        Waiter(const Waiter&) = delete;
        Waiter& operator=(const Waiter&) = delete;
        ~Waiter() {
            if (position)
                state->waiters.erase(*position);
        }

        bool await_ready() const noexcept { return state->finished; }
        void await_suspend(std::coroutine_handle<> handle) {
            awaiting = handle;
            position = state->waiters.insert(state->waiters.end(), this);
        }
        T await_resume() const {
            if (state->error)
                std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>)
                return *state->value;
        }

        std::shared_ptr<State> state;
        std::coroutine_handle<> awaiting;
        std::optional<typename std::list<Waiter*>::iterator> position;
    };

public:
    // Takes over a started operation; a QCoro task runs from the moment it is called.
    explicit SharedTask(QCoro::Task<T> operation) : state_(std::make_shared<State>()) {
        assertMainThread();
        drive(state_, std::move(operation));
    }

    std::uint64_t id() const { return state_->id; }
    friend bool operator==(const SharedTask& a, const SharedTask& b) {
        return a.state_ == b.state_;
    }

    Waiter operator co_await() const { return Waiter(state_); }

private:
    // Runs detached: QCoro frees the frame when it ends, and the state it holds with it.
    static QCoro::Task<void> drive(std::shared_ptr<State> state, QCoro::Task<T> operation) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await operation;
                state->value.emplace(true);
            } else {
                state->value.emplace(co_await operation);
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->finished = true;
        resumeWaiters(*state);
    }

    // A resumed caller may destroy other waiting frames; those take themselves off the list,
    // so the list is read afresh for every caller.
    static void resumeWaiters(State& state) {
        while (!state.waiters.empty()) {
            Waiter* waiter = state.waiters.front();
            state.waiters.pop_front();
            waiter->position.reset();
            waiter->awaiting.resume();
        }
    }

    std::shared_ptr<State> state_;
};

} // namespace orvo::platform
