#pragma once

#include "platform/rx/Event.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Recorded.h"
#include "platform/rx/Scheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvo::platform::rx {

// Readable failure messages for recorded events: "next(5) @210ms".
template <typename T>
void PrintTo(const Event<T>& event, std::ostream* out) {
    switch (event.kind()) {
    case Event<T>::Kind::next:
        *out << "next(" << ::testing::PrintToString(event.value()) << ")";
        break;
    case Event<T>::Kind::error:
        *out << "error";
        try {
            std::rethrow_exception(event.error());
        } catch (const std::exception& error) {
            *out << "(" << error.what() << ")";
        } catch (...) {
        }
        break;
    case Event<T>::Kind::completed:
        *out << "completed";
        break;
    }
}

template <typename T>
void PrintTo(const Recorded<T>& recorded, std::ostream* out) {
    PrintTo(recorded.value, out);
    *out << " @" << std::chrono::duration_cast<std::chrono::microseconds>(recorded.time).count()
         << "us";
}

inline void PrintTo(const SubscriptionRecord& record, std::ostream* out) {
    using std::chrono::duration_cast;
    using std::chrono::microseconds;
    *out << "subscribed @" << duration_cast<microseconds>(record.subscribed).count() << "us";
    if (record.unsubscribed)
        *out << ", unsubscribed @" << duration_cast<microseconds>(*record.unsubscribed).count()
             << "us";
}

// Every event a stream delivers while it is being subscribed, for streams that run at once.
template <typename T>
std::vector<Event<T>> collect(const Observable<T>& source) {
    auto events = std::make_shared<std::vector<Event<T>>>();
    Disposable subscription = source.subscribe(Observer<T>::make(
        [events](const T& value) { events->push_back(Event<T>::next(value)); },
        [events](std::exception_ptr error) { events->push_back(Event<T>::error(error)); },
        [events] { events->push_back(Event<T>::completed()); }));
    return *events;
}

// The elements among them.
template <typename T>
std::vector<T> elements(const std::vector<Event<T>>& events) {
    std::vector<T> values;
    for (const auto& event : events)
        if (event.isNext())
            values.push_back(event.value());
    return values;
}

} // namespace orvo::platform::rx

namespace orvo::test {

// A failure a test stream can end with; errors compare by identity, so tests keep the pointer.
inline std::exception_ptr testError(const char* what = "test error") {
    return std::make_exception_ptr(std::runtime_error(what));
}

} // namespace orvo::test
