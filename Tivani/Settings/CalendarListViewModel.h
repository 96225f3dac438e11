#pragma once

#include "RoridoDizi/Calendars/CalendarModel.h"

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/PublishSubject.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {

class BrowserRegistry;
class CalendarServiceProviding;
class CalendarSettingsViewModel;
class LocalStorageProvider;
class WorkspaceServiceProviding;

// The user's calendar selection: every calendar of the calendar service, which of them the
// tray screens show and which feed the next event. The selection is stored negatively (the
// lists of disabled and silenced calendars), so a calendar never seen before is on. Ids of
// calendars that are gone are removed from every per-calendar preference.
//
// Main thread only. One model lives as long as the process; the service, the workspace and
// the store outlive it.
class CalendarListViewModel {
public:
    CalendarListViewModel(CalendarServiceProviding& calendarService,
                          WorkspaceServiceProviding& workspace, LocalStorageProvider& localStorage,
                          const BrowserRegistry* browsers = nullptr);
    CalendarListViewModel(const CalendarListViewModel&) = delete;
    CalendarListViewModel& operator=(const CalendarListViewModel&) = delete;

    // Each id sent flips that calendar: every entry of it leaves the stored list, or it is
    // appended when absent.
    platform::rx::Observer<QString> toggleCalendar() const { return toggleCalendar_.asObserver(); }
    platform::rx::Observer<QString> toggleNextEvent() const {
        return toggleNextEvent_.asObserver();
    }

    // The service's calendars in its order; equal lists in a row come once, the latest is
    // replayed. A failed request leaves the last list standing until the next change.
    platform::rx::Observable<std::vector<core::CalendarModel>> calendars() const {
        return calendars_;
    }
    // Whether the next-event item is on.
    platform::rx::Observable<bool> showNextEvent() const;
    // Ids of the calendars that are not disabled, in the calendars' order.
    platform::rx::Observable<QStringList> enabledCalendars();
    // Ids of the calendars that are not silenced; a disabled calendar stays listed here.
    platform::rx::Observable<QStringList> nextEventCalendars();

    WorkspaceServiceProviding& workspace() const { return workspace_; }
    LocalStorageProvider& localStorage() const { return localStorage_; }
    // A new model of one calendar's own options on every call.
    std::unique_ptr<CalendarSettingsViewModel>
    calendarSettingsViewModel(const core::CalendarModel& calendar) const;

private:
    platform::rx::Observable<QStringList> idsNotIn(platform::rx::Observable<QStringList> stored);
    void toggle(const QString& id, bool nextEvent);
    void prune(const std::vector<core::CalendarModel>& calendars);

    CalendarServiceProviding& calendarService_;
    WorkspaceServiceProviding& workspace_;
    LocalStorageProvider& localStorage_;
    const BrowserRegistry* browsers_;
    platform::rx::PublishSubject<QString> toggleCalendar_;
    platform::rx::PublishSubject<QString> toggleNextEvent_;
    platform::rx::Observable<std::vector<core::CalendarModel>> calendars_;
    std::optional<platform::rx::Observable<QStringList>> enabledCalendars_;
    std::optional<platform::rx::Observable<QStringList>> nextEventCalendars_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
