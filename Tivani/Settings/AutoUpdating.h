#pragma once

#include "Tivani/Settings/UpdateStatus.h"

#include "platform/rx/Observable.h"

namespace orvo::app {

// The updater as the rest of the application holds it. Main thread only.
class AutoUpdating {
public:
    virtual ~AutoUpdating() = default;

    virtual platform::rx::Observable<UpdateStatus> status() const = 0;
    // A check the user asked for: its result, or why there is none, is shown to the user.
    virtual void checkForUpdates() = 0;
};

} // namespace orvo::app
