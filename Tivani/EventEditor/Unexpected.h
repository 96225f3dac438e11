#pragma once

#include "Tivani/CalendarService/UnexpectedError.h"

#include <exception>

namespace orvo::app {

// The failure an editor keeps and shows: an `orvo::Error` keeps its own message; anything
// else is logged and shown as a general sentence, since its text was never meant for users.
UnexpectedError unexpected(const std::exception& error);
UnexpectedError unexpected(std::exception_ptr error);

} // namespace orvo::app
