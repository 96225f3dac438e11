#pragma once

#include "RoridoDizi/EventKit/EventKitPrivateExtras.h"

namespace orvo::core {

// The extras of a client without access to anything beyond the plain item values: nothing
// is read, and answers cannot be written.
class NoEventKitPrivateExtras final : public EventKitPrivateExtras {
public:
    std::vector<Attachment>
    attachments(const platform::calendarstore::CalendarItem&) const override {
        return {};
    }
    std::optional<QString>
    accountEmail(const platform::calendarstore::StoreCalendar&) const override {
        return std::nullopt;
    }
    std::optional<ReminderExtras>
    reminderExtras(const platform::calendarstore::Reminder&) const override {
        return std::nullopt;
    }
    bool setParticipantStatus(platform::calendarstore::ParticipantStatus,
                              platform::calendarstore::Participant&) const override {
        return false;
    }
};

} // namespace orvo::core
