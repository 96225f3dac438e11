#pragma once

#include <atomic>

namespace orvo::platform::calendarstore {

// Lets the parse of a file on this thread be given up midway. The store's parsing threads
// parse under one tied to the store's stop: the check of the text before libical, libical's
// line reader and the reading of the components look at it as they go, so that a parse the
// store has let go ends moments after the stop instead of running on while the program ends.
// A parse on a thread without one (a write reading its file) runs to its end.
class ParseInterruption {
public:
    explicit ParseInterruption(const std::atomic<bool>& stop);
    ~ParseInterruption();
    ParseInterruption(const ParseInterruption&) = delete;
    ParseInterruption& operator=(const ParseInterruption&) = delete;

    // Whether the parse on this thread is to be given up.
    static bool requested();
    // Throws MalformedItemFile when it is.
    static void check();

private:
    const std::atomic<bool>* outer_;
};

} // namespace orvo::platform::calendarstore
