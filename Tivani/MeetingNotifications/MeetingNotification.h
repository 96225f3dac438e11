#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Date.h"
#include "platform/notifications/NotificationRequest.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace orvo::app {

class TeamsLinkMemo;

// One fetch of the coming meetings: the events of the window, in the service's order, and
// the requested calendars whose events failed to load.
struct UpcomingMeetings {
    std::vector<core::EventModel> events;
    QSet<QString> missing;

    friend bool operator==(const UpcomingMeetings&, const UpcomingMeetings&) = default;
};

// Which events earn a notification one minute before a Teams meeting, and the requests that
// carry them. Pure: it touches no system state.
class MeetingNotification {
public:
    MeetingNotification() = delete;

    // One notification to deliver.
    struct Planned {
        QString identifier;
        platform::Date fireDate;
        QString title;
        QUrl joinURL;
        QString calendarId;

        friend bool operator==(const Planned&, const Planned&) = default;
    };

    static const QString identifierPrefix;   // "orvo.meeting."
    static const QString categoryIdentifier; // "orvo.meeting"
    static const QString joinURLKey;         // "joinURL"
    static const QString calendarIdKey;      // "calendarId"
    static constexpr double leadTimeSeconds = 60;
    // The longest title a notification carries, in user-perceived characters.
    static constexpr qsizetype titleLengthLimit = 200;

    // The notifications these events should have at `now`, earliest first; only events that
    // start within `horizon` seconds. A memo kept across passes spares searching unchanged
    // events for their links again.
    static std::vector<Planned> plan(const std::vector<core::EventModel>& events,
                                     platform::Date now, double horizon,
                                     TeamsLinkMemo* memo = nullptr);
    // Stable across passes and launches while the event keeps its id and start.
    static QString identifier(const core::EventModel& event);
    // The request for a plan, delivered at its fire date.
    static platform::NotificationRequest request(const Planned& planned);
    // Request identifier to calendar id, for the requests of this feature.
    static QHash<QString, QString>
    calendars(const std::vector<platform::NotificationRequest>& requests);
    static std::optional<QUrl> joinURL(const QVariantMap& userInfo);
};

} // namespace orvo::app
