#pragma once

#include "platform/async/Cancellation.h"

#include <functional>

namespace orvo::platform {

// A request from the system to end the program: SIGTERM or SIGINT, as a session's end or a
// service manager sends it. Unlike the user's own Quit, which may still ask about unsaved
// work, it ends the program within a second whatever is open:
//
//  1. every question still open is cancelled, never answered: the button its closing would
//     press (Skip, Cancel, Don't Allow) would write or store something the user never chose;
//  2. the event loop ends once the questions' waiters have resumed, without asking any window
//     whether it may close, so an editor's unsaved change is dropped and nothing on disk is
//     touched.
//
// Main thread only.
class SystemTermination {
public:
    // Ends the event loop; by default QCoreApplication::exit(0).
    using EndLoop = std::function<void()>;

    explicit SystemTermination(EndLoop endLoop = {});
    SystemTermination(const SystemTermination&) = delete;
    SystemTermination& operator=(const SystemTermination&) = delete;

    // The program's own, which the signal handler begins.
    static SystemTermination& shared();

    bool isUnderWay() const { return cancellation_.isCancelled(); }
    // Cancelled when the termination begins, before the event loop ends: open questions end
    // themselves through it.
    CancellationToken token() const { return cancellation_.token(); }

    // Cancels the token, then asks the event loop to end after the work this queued (the
    // waiters the questions woke). Later calls do nothing.
    void begin();

private:
    CancellationSource cancellation_;
    EndLoop endLoop_;
};

} // namespace orvo::platform
