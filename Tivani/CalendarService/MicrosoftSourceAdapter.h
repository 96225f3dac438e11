#pragma once

#include "Tivani/CalendarService/MicrosoftSourceProviding.h"

#include <memory>

namespace orvo::core {
class MicrosoftSource;
}

namespace orvo::app {

// The calendar service's view of the agenda core's Microsoft source: every answer is the
// source's own. Main thread only.
class MicrosoftSourceAdapter final : public MicrosoftSourceProviding {
public:
    explicit MicrosoftSourceAdapter(std::shared_ptr<core::MicrosoftSource> source);

    std::optional<core::MicrosoftAccount> account() const override;
    std::vector<core::GraphCalendar> cachedCalendars() const override;
    std::optional<core::GraphCalendar> cachedGraphCalendar(const QString& id) const override;
    std::optional<QString> defaultCalendarId() const override;
    bool isCalendarListUnavailable() const override;

    QCoro::Task<std::vector<core::CalendarModel>> calendars() override;
    void refreshOnClockTick() override;
    QCoro::Task<std::vector<core::MeetingAttendee>> searchPeople(QString text) override;

private:
    std::shared_ptr<core::MicrosoftSource> source_;
};

} // namespace orvo::app
