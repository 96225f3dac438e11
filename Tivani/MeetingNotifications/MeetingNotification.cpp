/*
 * Turns calendar events into planned notifications and those into requests for the notification
 * centre. plan() filters the events, gives each a repeatable identifier and sorts them; request()
 * packs a plan into content whose user info carries the join link and the calendar id. joinURL()
 * and calendars() read those two entries back, so the keys and their string form must stay the
 * same on both sides.
 */
#include "Tivani/MeetingNotifications/MeetingNotification.h"

#include "RoridoDizi/L10n.h"
#include "Tivani/MeetingNotifications/TeamsLinkMemo.h"
#include "platform/foundation/GraphemeClusters.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

namespace orvo::app {
namespace {

const QString kMicrosoftPrefix = QStringLiteral("ms:");
// The part of the digest kept in an identifier.
constexpr qsizetype kDigestBytes = 12;

bool isWantedMeetingKind(const core::EventModel& event) {
    return event.type.isEvent() && event.status() != core::EventStatus::declined && !event.isAllDay;
}

QString cutToLimit(const QString& text, qsizetype limit) {
    // A cluster takes at least one UTF-16 unit, so a text with no more units than the limit needs
    // no cluster search. With a limit of 200, 120 emoji of two units each (240 units) get past
    // this test but make only 120 clusters and are returned whole below.
    if (text.size() <= limit)
        return text;
    const std::vector<qsizetype> boundaries = platform::graphemeClusterBoundaries(text);
    // The last boundary is the text's length, so there are size() - 1 clusters.
    if (static_cast<qsizetype>(boundaries.size()) - 1 <= limit)
        return text;
    return text.left(boundaries[static_cast<std::size_t>(limit)]);
}

} // namespace

const QString MeetingNotification::identifierPrefix = QStringLiteral("orvo.meeting.");
const QString MeetingNotification::categoryIdentifier = QStringLiteral("orvo.meeting");
const QString MeetingNotification::joinURLKey = QStringLiteral("joinURL");
const QString MeetingNotification::calendarIdKey = QStringLiteral("calendarId");

std::vector<MeetingNotification::Planned>
MeetingNotification::plan(const std::vector<core::EventModel>& events, platform::Date now,
                          double horizon, TeamsLinkMemo* memo) {
    std::vector<Planned> plans;
    QSet<QString> seen;
    for (const core::EventModel& event : events) {
        if (!event.id.startsWith(kMicrosoftPrefix) || !isWantedMeetingKind(event))
            continue;
        // The link is asked for before the time checks, so the memo is consulted even for a
        // meeting that turns out too near or too far.
        const std::optional<QUrl> link = memo ? memo->link(event) : teamsLink(event);
        if (!link)
            continue;
        const platform::Date fireDate = event.start.addingSeconds(-leadTimeSeconds);
        // The horizon is measured to the start, not the fire date. A meeting at 10:00:00 is still
        // planned at 09:58:59 but not at 09:59:00, when its fire date is no longer ahead.
        if (fireDate <= now || event.start.secondsSince(now) > horizon)
            continue;
        QString id = identifier(event);
        if (seen.contains(id))
            continue;
        seen.insert(id);
        plans.push_back(Planned{std::move(id), fireDate, event.title, *link, event.calendar.id});
    }
    if (memo)
        memo->endPass();
    // Stable, so meetings with the same fire date keep the order of the events.
    std::stable_sort(plans.begin(), plans.end(),
                     [](const Planned& a, const Planned& b) { return a.fireDate < b.fireDate; });
    return plans;
}

QString MeetingNotification::identifier(const core::EventModel& event) {
    const auto seconds = static_cast<qint64>(std::trunc(event.start.secondsSince1970()));
    const QString key = event.id + u'|' + QString::number(seconds);
    // Twelve bytes make 24 hex digits, so an identifier has 13 + 24 = 37 characters. A meeting
    // moved to another second gets a new identifier.
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    return identifierPrefix + QString::fromLatin1(digest.left(kDigestBytes).toHex());
}

platform::NotificationRequest MeetingNotification::request(const Planned& planned) {
    platform::NotificationContent content;
    // Titles come from the organiser; the centre shows them as plain text.
    content.title = cutToLimit(planned.title, titleLengthLimit);
    content.body = core::L10n::text(QStringLiteral("Começa em 1 min · Microsoft Teams"),
                                    QStringLiteral("Starts in 1 min · Microsoft Teams"));
    content.playsSound = true;
    content.categoryIdentifier = categoryIdentifier;
    // Stored as a fully encoded string, which the strict parse in joinURL() can read back.
    content.userInfo.insert(joinURLKey, planned.joinURL.toString(QUrl::FullyEncoded));
    content.userInfo.insert(calendarIdKey, planned.calendarId);
    return platform::NotificationRequest{planned.identifier, std::move(content), planned.fireDate};
}

QHash<QString, QString>
MeetingNotification::calendars(const std::vector<platform::NotificationRequest>& requests) {
    QHash<QString, QString> calendarOf;
    for (const platform::NotificationRequest& request : requests) {
        const QVariant value = request.content.userInfo.value(calendarIdKey);
        if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
            calendarOf.insert(request.identifier, value.toString());
    }
    return calendarOf;
}

std::optional<QUrl> MeetingNotification::joinURL(const QVariantMap& userInfo) {
    const QVariant value = userInfo.value(joinURLKey);
    // A missing key gives an invalid value, which fails this type test too.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

} // namespace orvo::app
