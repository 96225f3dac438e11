#pragma once

#include "platform/rx/Event.h"
#include "platform/rx/Scheduler.h"

#include <exception>
#include <optional>
#include <utility>

namespace orvo::platform::rx {

// Something that happened at a virtual time of the TestScheduler (time since its start).
template <typename T>
struct Recorded {
    Duration time;
    T value;
    friend bool operator==(const Recorded&, const Recorded&) = default;
};

// When a test observable was subscribed and, if it was, unsubscribed.
struct SubscriptionRecord {
    Duration subscribed;
    std::optional<Duration> unsubscribed;
    friend bool operator==(const SubscriptionRecord&, const SubscriptionRecord&) = default;
};

// Short forms for tables of expected and scripted events: recorded::next(210ms, 4).
namespace recorded {

template <typename T>
Recorded<Event<T>> next(Duration time, T value) {
    return {time, Event<T>::next(std::move(value))};
}

template <typename T>
Recorded<Event<T>> completed(Duration time) {
    return {time, Event<T>::completed()};
}

template <typename T>
Recorded<Event<T>> error(Duration time, std::exception_ptr error) {
    return {time, Event<T>::error(std::move(error))};
}

} // namespace recorded

} // namespace orvo::platform::rx
