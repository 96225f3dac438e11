#pragma once

#include <exception>

namespace orvo::platform {

// Thrown by an awaited operation whose cancellation token was cancelled. It is not an
// `orvo::Error`: a cancellation is no failure to show to the user, and code that reports
// errors lets it pass on to whoever cancelled.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

} // namespace orvo::platform
