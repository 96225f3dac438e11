#pragma once

#include "Tivani/CalendarService/LocalCalendarBackend.h"

#include <memory>

namespace orvo::core {
class EventKitSource;
}

namespace orvo::app {

// The calendar service's view of the local source: access, writable and default calendars,
// and the reminder writes that do not go through the agenda store.
class LocalSourceCalendarBackend final : public LocalCalendarBackend {
public:
    explicit LocalSourceCalendarBackend(std::shared_ptr<core::EventKitSource> source);

    QCoro::Task<bool> requestAccess(CalendarEntityType kind) override;
    QCoro::Task<bool> requestAccessAgain(CalendarEntityType kind) override;
    QCoro::Task<std::vector<core::CalendarModel>>
    writableCalendars(CalendarEntityType kind) override;
    std::optional<core::CalendarModel>
    currentDefaultCalendar(CalendarEntityType kind) const override;
    QCoro::Task<void> createReminder(QString title, QString calendarId, platform::Date date,
                                     bool isAllDay, std::optional<QString> notes) override;
    QCoro::Task<void> rescheduleReminder(QString id, platform::Date to, bool isAllDay) override;

private:
    std::shared_ptr<core::EventKitSource> source_;
};

} // namespace orvo::app
