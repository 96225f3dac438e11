/*
 * Reads two days of events from the calendar store and turns them into a snapshot. The access
 * check comes first, then the query, then the removal of switched-off calendars; the remaining
 * events go to AgendaSnapshot::fromEventKit together with two callbacks that find an event's
 * colour and meeting link. An empty result means that access or the date range was not to be had,
 * which differs from a snapshot without events.
 */
#include "widget/WidgetSnapshotLoader.h"

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "RoridoDizi/Meetings/MeetingService.h"
#include "platform/calendarstore/CalendarStore.h"

#include <QHash>

namespace orvo::widget {

namespace store = platform::calendarstore;

// The store is held by reference and must outlive the loader; the list of disabled calendar ids is
// the loader's own.
WidgetSnapshotLoader::WidgetSnapshotLoader(const store::CalendarStore& calendarStore,
                                           QStringList disabledCalendars)
    : store_(calendarStore), disabled_(std::move(disabledCalendars)) {}

std::optional<core::AgendaSnapshot>
WidgetSnapshotLoader::fromEventKit(platform::Date now,
                                   const std::optional<core::AgendaSnapshot>& keeping,
                                   const platform::Calendar& calendar) const {
    if (store_.authorizationStatus(store::EntityType::event) !=
        store::AuthorizationStatus::fullAccess)
        return std::nullopt;
    // From midnight today up to midnight two days on, by the calendar, so a day of 23 or 25 hours
    // still counts as one day.
    const platform::Date start = calendar.startOfDay(now);
    const std::optional<platform::Date> end =
        calendar.dateByAdding(platform::CalendarComponent::day, 2, start);
    if (!end)
        return std::nullopt;
    std::vector<store::Event> events = store_.events(start, *end);
    std::erase_if(events,
                  [&](const store::Event& event) { return disabled_.contains(event.calendarId); });
    // Events of one calendar share its colour, so the store is asked for each calendar once per
    // call. The callback below holds this hash by reference and is good only while this call runs.
    QHash<QString, QString> colors;
    const auto colorOf = [&](const store::Event& event) {
        auto known = colors.constFind(event.calendarId);
        if (known == colors.constEnd()) {
            const std::optional<store::StoreCalendar> owner = store_.calendar(event.calendarId);
            // A calendar the store does not find gets the default colour, and that answer is kept
            // too.
            known = colors.insert(event.calendarId, hex(owner ? owner->color : std::nullopt));
        }
        return *known;
    };
    // The event's own URL is given apart from the location and notes texts. A link that is found
    // must still pass allowedMeetingURL; otherwise the event has no meeting.
    const auto meetingOf = [](const store::Event& event) -> std::optional<QUrl> {
        const std::optional<core::MeetingService::Link> link =
            core::MeetingService::link(event.url, {event.location, event.notes});
        return link ? core::AgendaSnapshot::allowedMeetingURL(link->url) : std::nullopt;
    };
    return core::AgendaSnapshot::fromEventKit(events, now, keeping, colorOf, meetingOf);
}

QString WidgetSnapshotLoader::hex(const std::optional<QString>& color) {
    if (!color)
        return QStringLiteral("#3499FF");
    // The colour file may carry an opacity the snapshot has no room for.
    QString text = color->trimmed();
    // "#3499FFCC" has nine characters and is cut to "#3499FF". Other lengths go to the parser as
    // they are, and what it rejects becomes the default colour.
    if (text.size() == 9 && text.startsWith(u'#'))
        text.truncate(7);
    const std::optional<core::CalendarColor> parsed = core::CalendarColor::fromHex(text);
    return parsed ? core::AgendaSnapshot::plainHex(*parsed) : QStringLiteral("#3499FF");
}

} // namespace orvo::widget
