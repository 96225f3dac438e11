#pragma once

#include "Tivani/EventList/EventDotsStyle.h"

#include "platform/rx/Observable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvo::app {

// What the month grid reads of the settings.
// Every stream starts with the current value and emits each later change.
// highlightedWeekdays holds 0 = Sunday … 6 = Saturday; holidayCalendars calendar identifiers.
class CalendarSettings {
public:
    virtual ~CalendarSettings() = default;

    virtual platform::rx::Observable<double> calendarScaling() const = 0;
    virtual platform::rx::Observable<double> calendarTextScaling() const = 0;
    virtual platform::rx::Observable<bool> dateHoverOption() const = 0;
    virtual platform::rx::Observable<EventDotsStyle> eventDotsStyle() const = 0;
    virtual platform::rx::Observable<int> futureEventsDays() const = 0;
    virtual platform::rx::Observable<QList<int>> highlightedWeekdays() const = 0;
    virtual platform::rx::Observable<QStringList> holidayCalendars() const = 0;
    virtual platform::rx::Observable<bool> showAllDayEvents() const = 0;
    virtual platform::rx::Observable<bool> showDeclinedEvents() const = 0;
    virtual platform::rx::Observable<bool> showLunarCalendar() const = 0;
    virtual platform::rx::Observable<bool> showMonthOutline() const = 0;
    virtual platform::rx::Observable<bool> showWeekNumbers() const = 0;
    virtual platform::rx::Observable<int> weekCount() const = 0;
};

} // namespace orvo::app
