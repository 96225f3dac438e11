#pragma once

#include "Tivani/EventDetails/EventDetailsViewModel.h"

namespace orvo::app {

// The same services, whose "Open" first closes every popover: the agenda window it brings
// forward must not come up under a popover left floating over it. Main thread only.
EventDetailsServices openEventClosingPopovers(EventDetailsServices services);

} // namespace orvo::app
