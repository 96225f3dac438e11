#pragma once

#include "Tivani/People/AttendeeDirectory.h"

#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Meetings/AttendeeRanking.h"
#include "platform/rx/Observable.h"

#include <memory>
#include <optional>
#include <vector>

namespace orvo::core {
class DateProviding;
}

namespace orvo::app {

class CalendarServiceProviding;

// Invitees from the people of the user's own meetings, 90 days back and 30 ahead of the
// first search: whoever shares most meetings comes first. Microsoft calendars are left out,
// since their directory is searched on its own. The list is gathered and ranked off the main
// thread, once per read; searches arriving while a read runs share it, and a search after it
// ended reads again over the same days. Belongs to one editor.
class RecentAttendeesDirectory final : public AttendeeDirectory {
public:
    RecentAttendeesDirectory(std::shared_ptr<CalendarServiceProviding> calendarService,
                             std::shared_ptr<const core::DateProviding> dateProvider);

    platform::rx::Single<std::vector<core::MeetingAttendee>> search(const QString& query,
                                                                    bool mayAskAccess) override;

    // The distinct participants of the events, by how many of them each is in (most first,
    // ties by lower-cased address), the current user and addresses without "@" left out.
    // Each keeps the first name seen that is not just the address.
    static std::vector<core::MeetingAttendee>
    attendees(const std::vector<core::EventModel>& events);

private:
    using Prepared = std::vector<core::AttendeeRanking::Prepared>;

    platform::rx::Observable<std::shared_ptr<const Prepared>> people();

    std::shared_ptr<CalendarServiceProviding> calendarService_;
    std::shared_ptr<const core::DateProviding> dateProvider_;
    std::optional<platform::rx::Observable<std::shared_ptr<const Prepared>>> people_;
};

} // namespace orvo::app
