#pragma once

#include "RoridoDizi/EventKit/EventKitPrivateExtras.h"
#include "platform/calendarstore/CalendarStore.h"

#include <memory>

namespace orvo::core {

// The extras of the local calendar store, which keeps every such value in the open: the
// account's address, a reminder's link, flag and tags, and attendees' answers.
//
// Attachments are handed out only when opening them is safe: web links over http or https
// with a host, and local files that lie inside the store's own attachment folder, so that
// a file from elsewhere cannot make the agenda open an arbitrary local path.
class LocalStorePrivateExtras final : public EventKitPrivateExtras {
public:
    explicit LocalStorePrivateExtras(
        std::shared_ptr<const platform::calendarstore::CalendarStore> store);

    // "<root>/.attachments": hidden, so that the store never takes it for an account.
    static QString attachmentFolder(const QString& storeRoot);

    std::vector<Attachment>
    attachments(const platform::calendarstore::CalendarItem& of) const override;
    // Only for calendars that hold events alone.
    std::optional<QString>
    accountEmail(const platform::calendarstore::StoreCalendar& of) const override;
    // Tags sorted.
    std::optional<ReminderExtras>
    reminderExtras(const platform::calendarstore::Reminder& of) const override;
    bool setParticipantStatus(platform::calendarstore::ParticipantStatus status,
                              platform::calendarstore::Participant& of) const override;

    // One attachment as the agenda may offer it; none when it is not safe to open or has no
    // name.
    static std::optional<Attachment> attachment(const platform::calendarstore::Attachment& stored,
                                                const QString& attachmentFolder);

private:
    std::shared_ptr<const platform::calendarstore::CalendarStore> store_;
    QString attachmentFolder_;
};

} // namespace orvo::core
