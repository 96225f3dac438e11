#pragma once

#include "Tivani/Settings/BrowserPickerViewModel.h"

#include "RoridoDizi/Calendars/CalendarModel.h"

#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace orvo::app {

class LocalStorageProvider;
class WorkspaceServiceProviding;
template <typename T> class Preference;

// The options of one calendar: whether it is a holiday calendar, whether its events feed the
// next-event item and show their titles there. Each is read from and written to the stored
// per-calendar lists at once; there is nothing to confirm.
//
// Main thread only; the store and the workspace outlive the model.
class CalendarSettingsViewModel {
public:
    CalendarSettingsViewModel(const core::CalendarModel& calendar,
                              WorkspaceServiceProviding& workspace,
                              LocalStorageProvider& localStorage,
                              const BrowserRegistry* browsers = nullptr);

    const QString& title() const { return title_; }
    const QString& calendarId() const { return calendarId_; }

    platform::rx::Observable<bool> showNextEvent() const;
    platform::rx::Observable<bool> showNextEventTitle() const;
    platform::rx::Observable<bool> isHolidayCalendar() const;
    platform::rx::Observer<bool> showNextEventObserver() const;
    platform::rx::Observer<bool> showNextEventTitleObserver() const;
    platform::rx::Observer<bool> isHolidayCalendarObserver() const;

    // The calendar's browser choice; none without a registry of browsers.
    std::shared_ptr<BrowserPickerViewModel> browserPickerViewModel() const {
        return browserPicker_;
    }
    WorkspaceServiceProviding& workspace() const { return workspace_; }
    LocalStorageProvider& localStorage() const { return localStorage_; }

    // The list with the id appended (even when present) or with every entry of it removed.
    static QStringList updating(QStringList list, const QString& identifier, bool included);

private:
    platform::rx::Observable<bool> listed(const Preference<QStringList>& preference,
                                          bool whenListed) const;
    platform::rx::Observer<bool> lister(const Preference<QStringList>& preference,
                                        bool listWhen) const;

    QString title_;
    QString calendarId_;
    WorkspaceServiceProviding& workspace_;
    LocalStorageProvider& localStorage_;
    std::shared_ptr<BrowserPickerViewModel> browserPicker_;
};

} // namespace orvo::app
