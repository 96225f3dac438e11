#pragma once

#include "Tivani/People/AttendeeDirectory.h"

#include <memory>

namespace orvo::app {

// The address book and the people of recent meetings, searched together: a contact comes
// before a recent participant with the same address, and the joined list keeps eight.
class LocalAttendeeDirectory final : public AttendeeDirectory {
public:
    LocalAttendeeDirectory(std::shared_ptr<AttendeeDirectory> contacts,
                           std::shared_ptr<AttendeeDirectory> recent);

    platform::rx::Single<std::vector<core::MeetingAttendee>> search(const QString& query,
                                                                    bool mayAskAccess) override;

private:
    std::shared_ptr<AttendeeDirectory> contacts_;
    std::shared_ptr<AttendeeDirectory> recent_;
};

} // namespace orvo::app
