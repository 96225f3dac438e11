#pragma once

#include "Tivani/MeetingNotifications/MeetingNotification.h"
#include "Tivani/MeetingNotifications/MeetingNotificationCentering.h"
#include "Tivani/MeetingNotifications/TeamsLinkMemo.h"
#include "platform/async/SharedTask.h"
#include "platform/foundation/Calendar.h"

#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {

// Keeps the pending meeting notifications in step with the coming meetings: removes what is
// no longer wanted, adds what is new or changed. One pass runs at a time; requests that
// arrive during a pass collapse into one further pass with the newest of them. Main thread
// only.
class MeetingNotificationScheduler {
public:
    using Clock = std::function<platform::Date()>;
    using CalendarSource = std::function<platform::Calendar()>;
    using EnabledCheck = std::function<bool()>;

    // How far ahead meetings are planned, in seconds.
    static constexpr double horizonSeconds = 86'400;
    static const QString joinActionIdentifier; // "orvo.meeting.join"

    MeetingNotificationScheduler(MeetingNotificationCentering& center, Clock clock,
                                 CalendarSource calendar, EnabledCheck isEnabled);
    ~MeetingNotificationScheduler();
    MeetingNotificationScheduler(const MeetingNotificationScheduler&) = delete;
    MeetingNotificationScheduler& operator=(const MeetingNotificationScheduler&) = delete;

    // Returns once a pass that includes this request, or a newer one, has finished. The
    // pending notifications of `keepingCalendars` are left alone: their events failed to load.
    QCoro::Task<void> reschedule(std::vector<core::EventModel> events,
                                 QSet<QString> keepingCalendars);

private:
    struct Request {
        std::vector<core::EventModel> events;
        QSet<QString> missing;
    };

    static QCoro::Task<void> run(MeetingNotificationScheduler* self, std::weak_ptr<bool> alive);
    QCoro::Task<void> apply(Request request);
    QCoro::Task<QSet<QString>> keptIdentifiers(QSet<QString> missing);
    platform::NotificationCategory category() const;

    MeetingNotificationCentering& center_;
    Clock clock_;
    CalendarSource calendar_;
    EnabledCheck isEnabled_;
    std::optional<bool> isAuthorized_;
    TeamsLinkMemo links_;
    std::map<QString, MeetingNotification::Planned> scheduled_;
    std::optional<QString> scheduledTimeZone_;
    std::optional<Request> latestRequest_;
    std::optional<platform::SharedTask<void>> running_;
    bool runnerActive_ = false;
    // Tells a pass that resumes after the scheduler is gone not to touch it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orvo::app
