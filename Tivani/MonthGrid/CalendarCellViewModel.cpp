/*
 * Chooses a day cell's border colour and dot colours from the model's own values. dots() filters
 * the events through counts(), then lets the dot style pick a single colour or the distinct
 * calendar colours from calendarColors(). Both methods compute afresh and change nothing.
 */
#include "Tivani/MonthGrid/CalendarCellViewModel.h"

#include "RoridoDizi/CalendarHelpers.h"
#include "platform/foundation/TextCase.h"

#include <algorithm>

namespace orvo::app {

namespace {

// Events starting on a later day are today's look-ahead, listed but not dotted; completed
// reminders are done and mark nothing.
bool counts(const core::EventModel& event, const CalendarCellViewModel& cell) {
    // Compared by day, not by time: an event at 23:00 on the cell's own day counts, one at 00:30
    // the next day does not.
    if (core::isDateGreaterThan(cell.calendar, event.start, cell.date,
                                platform::CalendarComponent::day))
        return false;
    return !event.type.reminderCompleted().value_or(false);
}

std::vector<GridColor> calendarColors(std::vector<const core::EventModel*> events,
                                      const platform::Locale& locale) {
    struct Keyed {
        QString account;
        QString title;
        const core::EventModel* event;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(events.size());
    for (const auto* event : events)
        keyed.push_back({platform::lowercased(event->calendar.account.title, locale),
                         platform::lowercased(event->calendar.title, locale), event});
    // Orders by account, then calendar title, both lowercased so that case does not matter. The
    // stable sort keeps the grid's order for equal names.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.account != b.account)
            return a.account < b.account;
        return a.title < b.title;
    });
    std::vector<GridColor> colors;
    // A repeated colour keeps its first place: blue, red, blue gives two dots, blue then red.
    for (const Keyed& entry : keyed) {
        const GridColor color = GridColor::of(entry.event->calendar.colorValue);
        if (std::find(colors.begin(), colors.end(), color) == colors.end())
            colors.push_back(color);
    }
    return colors;
}

} // namespace

GridColor CalendarCellViewModel::borderColor() const {
    if (isToday)
        return GridColor::accent();
    if (isSelected)
        return GridColor::secondaryLabel();
    if (isHovered)
        return GridColor::tertiaryLabel();
    return GridColor::clear();
}

std::vector<GridColor> CalendarCellViewModel::dots() const {
    std::vector<const core::EventModel*> counted;
    // The collected pointers refer to the model's own events, so they must not outlive this call.
    for (const auto& event : events) {
        if (counts(event, *this))
            counted.push_back(&event);
    }
    // Checked before the style, so a single-dot style shows no visible dot on a day without
    // counted events.
    if (counted.empty())
        return {GridColor::clear()};
    switch (dotsStyle) {
    case EventDotsStyle::none:
        return {GridColor::clear()};
    case EventDotsStyle::single_neutral:
        return {GridColor::secondaryLabel()};
    case EventDotsStyle::single_highlighted:
        return {GridColor::accent()};
    case EventDotsStyle::multiple:
        return calendarColors(std::move(counted), calendar.locale());
    }
    return {GridColor::clear()};
}

} // namespace orvo::app
