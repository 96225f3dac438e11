#pragma once

#include "platform/calendarstore/AuthorizationStatus.h"
#include "platform/calendarstore/EntityType.h"

#include <QString>

namespace orvo::platform::calendarstore {

// The user's decision about the application's access to events and to reminders, kept in
// a small JSON file ({"events": "granted", "reminders": "denied"}). A kind the file does
// not mention, or a file that is missing or unreadable, is not determined yet; the next
// answer sets an unreadable file aside and starts a new one.
class AccessConsent {
public:
    explicit AccessConsent(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // Read from the file at every call, so a decision changed elsewhere counts at once.
    AuthorizationStatus status(EntityType type) const;
    // Throws CalendarStoreError when the file cannot be written.
    void record(EntityType type, bool granted);

private:
    QString path_;
};

} // namespace orvo::platform::calendarstore
