/*
 * Folds events that start together into one event that can stand for them. Events sharing a title
 * are represented by one of their own, preferably one with a link, so that details and links keep
 * working. Differing titles lead to a made-up event whose title is a count and whose colour is
 * settled from the members and the default calendar.
 */
#include "Tivani/NextEvent/NextEventGroup.h"

#include "Tivani/EventDetails/EventLink.h"
#include "Tivani/NextEvent/NextEventChoice.h"

#include <QSet>

#include <algorithm>

namespace orvo::app {

namespace {

core::CalendarColor groupColor(const std::vector<core::EventModel>& events,
                               const std::optional<core::CalendarModel>& defaultCalendar) {
    std::vector<core::CalendarColor> colors;
    for (const core::EventModel& event : events) {
        if (std::find(colors.begin(), colors.end(), event.calendar.colorValue) == colors.end())
            colors.push_back(event.calendar.colorValue);
    }
    // One shared colour wins even when the default calendar has another; that calendar is asked
    // only for mixed colours.
    if (colors.size() == 1)
        return colors.front();
    if (defaultCalendar) {
        const bool holdsOne =
            std::any_of(events.begin(), events.end(), [&](const core::EventModel& event) {
                return event.calendar.id == defaultCalendar->id;
            });
        if (holdsOne)
            return defaultCalendar->colorValue;
    }
    return core::CalendarColor::controlAccent;
}

} // namespace

std::optional<core::EventModel>
makeEventsGroup(NextEventType type, const std::vector<core::EventModel>& events,
                const std::optional<core::CalendarModel>& defaultCalendar,
                const WorkspaceServiceProviding& workspace) {
    // The only case without a result; the calls to front and the search for the latest end below
    // rely on it.
    if (events.empty())
        return std::nullopt;
    QSet<QString> titles;
    for (const core::EventModel& event : events)
        titles.insert(event.title);
    if (titles.size() <= 1) {
        const auto withLink =
            std::find_if(events.begin(), events.end(), [&](const core::EventModel& event) {
                return detectLink(event, workspace).has_value();
            });
        return withLink != events.end() ? *withLink : events.front();
    }

    const core::EventModel& first = events.front();
    // The id is left unset, and the view model takes an empty id as the mark of a group. The
    // external id and the start come from the first event, so a skip of the group would name that
    // occurrence.
    core::EventModel group;
    group.externalId = first.externalId;
    group.start = first.start;
    // Events ending at 10:30 and 11:00 give a group ending at 11:00, so it lasts until the last
    // member is over.
    group.end = std::max_element(events.begin(), events.end(),
                                 [](const core::EventModel& a, const core::EventModel& b) {
                                     return a.end < b.end;
                                 })
                    ->end;
    group.title = NextEventChoice::eventTitle(type, int(events.size()));
    group.type = first.type;
    group.calendar = core::CalendarModel{};
    group.calendar.id.clear();
    group.calendar.title.clear();
    group.calendar.colorValue = groupColor(events, defaultCalendar);
    group.calendar.isSubscribed = false;
    group.calendar.allowsContentModifications = false;
    return group;
}

} // namespace orvo::app
