#pragma once

#include "Tivani/MonthGrid/CalendarViewMode.h"

#include "platform/rx/Observable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvo::app {

// What the popover's main view reads and toggles of the settings.
// Every stream starts with the current value and emits each later change.
// isPresented says whether the settings window shows; toggleIsPresented is how the window and
// the main view model tell it.
class MainViewSettings {
public:
    virtual ~MainViewSettings() = default;

    virtual platform::rx::Observable<CalendarViewMode> calendarAppViewMode() const = 0;
    virtual platform::rx::Observable<bool> isPresented() const = 0;
    virtual platform::rx::Observable<bool> preserveSelectedDate() const = 0;
    virtual platform::rx::Observable<bool> showWeekNumbers() const = 0;
    virtual platform::rx::Observable<bool> showDeclinedEvents() const = 0;
    virtual void toggleWeekNumbers(bool value) = 0;
    virtual void toggleDeclinedEvents(bool value) = 0;
    virtual void toggleIsPresented(bool value) = 0;
};

} // namespace orvo::app
