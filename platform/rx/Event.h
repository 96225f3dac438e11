#pragma once

#include <exception>
#include <optional>
#include <utility>

namespace orvo::platform::rx {

// One of the three things a stream can say: an element, the error that ends it, or that it
// completed. A stream says any number of elements, then at most one of the other two.
template <typename T>
class Event {
public:
    enum class Kind { next, error, completed };

    static Event next(T value) { return Event(Kind::next, std::move(value), nullptr); }
    static Event error(std::exception_ptr error) {
        return Event(Kind::error, std::nullopt, std::move(error));
    }
    static Event completed() { return Event(Kind::completed, std::nullopt, nullptr); }

    Kind kind() const { return kind_; }
    bool isNext() const { return kind_ == Kind::next; }
    bool isError() const { return kind_ == Kind::error; }
    bool isCompleted() const { return kind_ == Kind::completed; }
    bool isTerminal() const { return kind_ != Kind::next; }

    // Only for a next event.
    const T& value() const { return *value_; }
    // Only for an error event.
    const std::exception_ptr& error() const { return error_; }

    // Errors compare by identity: the same thrown object, not an equal message.
    friend bool operator==(const Event& a, const Event& b) {
        return a.kind_ == b.kind_ && a.value_ == b.value_ && a.error_ == b.error_;
    }

private:
    Event(Kind kind, std::optional<T> value, std::exception_ptr error)
        : kind_(kind), value_(std::move(value)), error_(std::move(error)) {}

    Kind kind_;
    std::optional<T> value_;
    std::exception_ptr error_;
};

} // namespace orvo::platform::rx
