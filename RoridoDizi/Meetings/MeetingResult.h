#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::core {

// What creating an event returned; each field is absent when the source cannot tell it.
struct MeetingResult {
    std::optional<QUrl> joinURL;       // the online meeting created with the event
    std::optional<QString> eventId;    // the new event's identifier
    std::optional<QString> externalId; // its identifier on the server

    friend bool operator==(const MeetingResult&, const MeetingResult&) = default;
};

} // namespace orvo::core
