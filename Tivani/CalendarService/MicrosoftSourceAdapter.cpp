/*
 * Forwards every call to the shared Microsoft source, adding no state, caching or error handling
 * of its own. The pointer is used without a test, so the adapter must be built with a real source.
 */
#include "Tivani/CalendarService/MicrosoftSourceAdapter.h"

#include "RoridoDizi/Microsoft/Source/MicrosoftSource.h"

#include <utility>

namespace orvo::app {

MicrosoftSourceAdapter::MicrosoftSourceAdapter(std::shared_ptr<core::MicrosoftSource> source)
    : source_(std::move(source)) {}

std::optional<core::MicrosoftAccount> MicrosoftSourceAdapter::account() const {
    return source_->account();
}

std::vector<core::GraphCalendar> MicrosoftSourceAdapter::cachedCalendars() const {
    return source_->cachedCalendars();
}

std::optional<core::GraphCalendar>
MicrosoftSourceAdapter::cachedGraphCalendar(const QString& id) const {
    return source_->cachedGraphCalendar(id);
}

std::optional<QString> MicrosoftSourceAdapter::defaultCalendarId() const {
    return source_->defaultCalendarId();
}

bool MicrosoftSourceAdapter::isCalendarListUnavailable() const {
    return source_->isCalendarListUnavailable();
}

// The source's tasks keep it alive; the adapter's are plain forwards.
QCoro::Task<std::vector<core::CalendarModel>> MicrosoftSourceAdapter::calendars() {
    return source_->calendars();
}

void MicrosoftSourceAdapter::refreshOnClockTick() {
    source_->refreshOnClockTick();
}

QCoro::Task<std::vector<core::MeetingAttendee>> MicrosoftSourceAdapter::searchPeople(QString text) {
    return source_->searchPeople(std::move(text));
}

} // namespace orvo::app
