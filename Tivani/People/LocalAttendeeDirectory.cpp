/*
 * Asks both directories at the same time with the same query, waits for both, and merges the two
 * lists into one ranked and limited answer.
 */
#include "Tivani/People/LocalAttendeeDirectory.h"

#include "RoridoDizi/Meetings/AttendeeRanking.h"
#include "platform/rx/Catch.h"
#include "platform/rx/Map.h"
#include "platform/rx/Zip.h"

namespace orvo::app {

namespace rx = platform::rx;
using People = std::vector<core::MeetingAttendee>;

LocalAttendeeDirectory::LocalAttendeeDirectory(std::shared_ptr<AttendeeDirectory> contacts,
                                               std::shared_ptr<AttendeeDirectory> recent)
    : contacts_(std::move(contacts)), recent_(std::move(recent)) {}

rx::Single<People> LocalAttendeeDirectory::search(const QString& query, bool mayAskAccess) {
    // zip fails as soon as one side fails, so each source's error becomes an empty list first: if
    // the address book cannot be read, the recent people still show.
    auto quietly = [](const rx::Single<People>& source) {
        return source.asObservable() | rx::catchAndReturn(People());
    };
    auto joined =
        rx::zip(quietly(contacts_->search(query, mayAskAccess)),
                quietly(recent_->search(query, mayAskAccess))) |
        rx::map([query](const std::tuple<People, People>& found) {
            // The order carries meaning: contacts go first, so they precede recent people in the
            // merge.
            const std::vector<People> lists{std::get<0>(found), std::get<1>(found)};
            return core::AttendeeRanking::merge(lists, query, core::AttendeeRanking::limit);
        });
    return rx::Single<People>::fromObservable(joined);
}

} // namespace orvo::app
