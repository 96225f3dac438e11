#pragma once

#include <QUrl>

namespace orvo::core {

struct MeetingDraft;

// Outlook on the web's new-event page, filled in from a draft for the user to send.
class OutlookWebFallback {
public:
    OutlookWebFallback() = delete;

    static QUrl composeURL(const MeetingDraft& draft);
};

} // namespace orvo::core
