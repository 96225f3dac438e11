#pragma once

#include "Tivani/CalendarService/CalendarServiceProviding.h"

#include <functional>
#include <memory>

namespace orvo::app {

// The calendar service the application runs on: a new demo service in demo mode (see
// DemoCalendarService::isEnabled), else the live service that `makeLive` builds. Demo mode
// builds nothing live, so no calendar store is opened and no account is asked.
std::shared_ptr<CalendarServiceProviding>
chooseCalendarService(bool demo,
                      const std::function<std::shared_ptr<CalendarServiceProviding>()>& makeLive);

} // namespace orvo::app
