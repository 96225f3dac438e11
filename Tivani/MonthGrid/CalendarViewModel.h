#pragma once

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/Dates/ObservableDateProviding.h"
#include "Tivani/MonthGrid/CalendarCellViewModel.h"
#include "Tivani/MonthGrid/DateEvents.h"
#include "Tivani/MonthGrid/WeekDay.h"
#include "Tivani/Settings/CalendarSettings.h"

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {

// The popover's month: everything the grid shows and what the event list under it lists,
// derived from the popover's inputs, the calendar service, the date provider and the grid's
// settings. A graph of streams built once; nothing runs until something subscribes, every
// output gives a new subscriber its current value at once, and none fails or ends while the
// inputs live.
//
// Events are fetched for the selected day's whole year (with a week before and a month
// after), again when the enabled calendars change and on every change signal of the service,
// never per month or per selection. Each fetch is placed on its days once; cells read those
// days.
//
// Main thread only. The one timed step is the 300 ms debounce of the week-count setting, on
// `scheduler`.
class CalendarViewModel {
public:
    struct Inputs {
        // True while the popover lists the pending invitations instead of a day.
        platform::rx::Observable<bool> showInvites;
        // The search field's text.
        platform::rx::Observable<QString> search;
        // The selected day.
        platform::rx::Observable<platform::Date> date;
        // The day under the pointer; none when the pointer is over no day.
        platform::rx::Observable<std::optional<platform::Date>> hover;
        // The keyboard modifiers held; Alt stands for the preview-on-hover key.
        platform::rx::Observable<Qt::KeyboardModifiers> keyboardModifiers;
        // The application ids of the calendars the user enabled.
        platform::rx::Observable<QStringList> enabledCalendars;
    };

    CalendarViewModel(Inputs inputs, std::shared_ptr<CalendarServiceProviding> calendarService,
                      std::shared_ptr<const ObservableDateProviding> dateProvider,
                      const CalendarSettings& settings, platform::rx::SchedulerPtr scheduler);

    // weekCount × 7 day cells, row by row from the grid's first day.
    platform::rx::Observable<std::vector<CalendarCellViewModel>> cellViewModelsObservable() const {
        return cells_;
    }
    // What the popover's event list shows: the hovered or selected day with its events (today
    // with the overdue reminders of earlier days of the grid first), or, dated distantPast, up
    // to twelve search results or pending invitations, with their whole count when there are
    // more.
    platform::rx::Observable<DateEvents> eventListObservable() const { return eventList_; }
    // Some invitation waiting for an answer starts today or later.
    platform::rx::Observable<bool> hasPendingInvites() const { return hasPendingInvites_; }
    // "Jan 2026".
    platform::rx::Observable<QString> title() const { return title_; }
    platform::rx::Observable<int> weekCount() const { return weekCount_; }
    platform::rx::Observable<std::vector<WeekDay>> weekDays() const { return weekDays_; }
    // One number per row; none while week numbers are off.
    platform::rx::Observable<std::optional<std::vector<int>>> weekNumbers() const {
        return weekNumbers_;
    }
    platform::rx::Observable<double> calendarScaling() const { return calendarScaling_; }
    // The grid's size scaling times its text scaling.
    platform::rx::Observable<double> textScaling() const { return textScaling_; }
    // One day cell, in points.
    platform::rx::Observable<QSizeF> cellSize() const { return cellSize_; }
    // 0 while week numbers are off.
    platform::rx::Observable<double> weekNumbersWidth() const { return weekNumbersWidth_; }
    platform::rx::Observable<bool> showMonthOutline() const { return showMonthOutline_; }

    // How many results or invitations the list shows at most.
    static constexpr std::size_t listLimit = 12;
    // The debounce of the week-count setting.
    static constexpr std::chrono::milliseconds weekCountDebounce{300};

private:
    platform::rx::Observable<std::vector<CalendarCellViewModel>> cells_;
    platform::rx::Observable<DateEvents> eventList_;
    platform::rx::Observable<bool> hasPendingInvites_;
    platform::rx::Observable<QString> title_;
    platform::rx::Observable<int> weekCount_;
    platform::rx::Observable<std::vector<WeekDay>> weekDays_;
    platform::rx::Observable<std::optional<std::vector<int>>> weekNumbers_;
    platform::rx::Observable<double> calendarScaling_;
    platform::rx::Observable<double> textScaling_;
    platform::rx::Observable<QSizeF> cellSize_;
    platform::rx::Observable<double> weekNumbersWidth_;
    platform::rx::Observable<bool> showMonthOutline_;
};

} // namespace orvo::app
