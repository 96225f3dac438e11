#pragma once

#include "platform/rx/Observable.h"

namespace orvo::app {

// The user's text-scaling factor as one shared stream: the current factor at once, then every
// change. Labels and title buttons scale their fonts by it.
class Scaling {
public:
    Scaling() = delete;
    static platform::rx::Observable<double> observable();
};

} // namespace orvo::app
