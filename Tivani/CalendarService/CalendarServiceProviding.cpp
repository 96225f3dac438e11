/*
 * Supplies the answers for services that track neither gaps nor writes: the plain events read is
 * wrapped in a report with nothing missing, and the wait for writes succeeds at once.
 */
#include "Tivani/CalendarService/CalendarServiceProviding.h"

#include "platform/rx/Map.h"

namespace orvo::app {

namespace rx = platform::rx;

rx::Single<EventsReport> CalendarServiceProviding::eventsReportingGaps(platform::Date from,
                                                                       platform::Date to,
                                                                       QStringList calendars) {
    return rx::Single<EventsReport>::fromObservable(
        events(from, to, std::move(calendars)) |
        rx::map([](const std::vector<core::EventModel>& events) {
            return EventsReport{events, {}};
        }));
}

// The limit stays unnamed because nothing is waited for.
rx::Single<bool> CalendarServiceProviding::finishWritesInFlight(rx::Duration) {
    return rx::Single<bool>::just(true);
}

} // namespace orvo::app
