#pragma once

#include "platform/rx/Event.h"
#include "platform/rx/Recorded.h"
#include "platform/rx/Scheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <stdexcept>
#include <string>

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

} // namespace orvo::platform::rx

namespace orvo::test {

// A failure a test stream can end with; errors compare by identity, so tests keep the pointer.
inline std::exception_ptr testError(const char* what = "test error") {
    return std::make_exception_ptr(std::runtime_error(what));
}

} // namespace orvo::test
