/*
 * Turns the calendars and reminder lists of a snapshot into the entities a configuration offers,
 * and turns stored identifiers back into such entities. Both queries run through the same two
 * templates and differ only in the entity type and in which part of the snapshot they read.
 */
#include "widget/CalendarEntities.h"

namespace orvo::widget {
namespace {

using CalendarInfo = core::AgendaSnapshot::CalendarInfo;

// Fields are filled by position, so an entity must declare id, title and account in that order;
// all three are strings in both entities, and a swap would still compile.
template <typename Entity> std::vector<Entity> entitiesOf(const std::vector<CalendarInfo>& source) {
    std::vector<Entity> found;
    found.reserve(source.size());
    for (const CalendarInfo& calendar : source)
        found.push_back({calendar.id, calendar.title, calendar.account});
    return found;
}

template <typename Entity>
std::vector<Entity> resolved(const std::vector<QString>& ids,
                             const std::vector<CalendarInfo>& source) {
    std::vector<Entity> found;
    // Walking the identifiers rather than the source keeps the asked order: {c, x, a} against {a,
    // b, c} gives c, then a. A repeated identifier gives a repeated entity.
    for (const QString& id : ids) {
        const auto match =
            std::find_if(source.begin(), source.end(),
                         [&](const CalendarInfo& calendar) { return calendar.id == id; });
        if (match != source.end())
            found.push_back({match->id, match->title, match->account});
    }
    return found;
}

// A missing snapshot becomes an empty list, so the queries need no case of their own for it.
std::vector<CalendarInfo> calendarsOf(const std::optional<core::AgendaSnapshot>& in) {
    return in ? in->eventCalendars() : std::vector<CalendarInfo>{};
}

std::vector<CalendarInfo> listsOf(const std::optional<core::AgendaSnapshot>& in) {
    return in ? in->reminderLists() : std::vector<CalendarInfo>{};
}

} // namespace

std::vector<CalendarOptionEntity>
EventCalendarQuery::suggested(const std::optional<core::AgendaSnapshot>& in) {
    return entitiesOf<CalendarOptionEntity>(calendarsOf(in));
}

std::vector<CalendarOptionEntity>
EventCalendarQuery::entities(const std::vector<QString>& ids,
                             const std::optional<core::AgendaSnapshot>& in) {
    return resolved<CalendarOptionEntity>(ids, calendarsOf(in));
}

std::vector<ReminderListEntity>
ReminderListQuery::suggested(const std::optional<core::AgendaSnapshot>& in) {
    return entitiesOf<ReminderListEntity>(listsOf(in));
}

std::vector<ReminderListEntity>
ReminderListQuery::entities(const std::vector<QString>& ids,
                            const std::optional<core::AgendaSnapshot>& in) {
    return resolved<ReminderListEntity>(ids, listsOf(in));
}

} // namespace orvo::widget
