/*
 * Returns a new demo service in demo mode; otherwise calls the builder, which must not be empty
 * then, and returns its result.
 */
#include "Tivani/CalendarService/CalendarServiceChoice.h"

#include "Tivani/CalendarService/DemoCalendarService.h"

namespace orvo::app {

std::shared_ptr<CalendarServiceProviding>
chooseCalendarService(bool demo,
                      const std::function<std::shared_ptr<CalendarServiceProviding>()>& makeLive) {
    if (demo)
        return std::make_shared<DemoCalendarService>();
    return makeLive();
}

} // namespace orvo::app
