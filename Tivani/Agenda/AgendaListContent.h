#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Date.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace orvo::app {

class AgendaViewModel;

// One line of the list mode's flat table: a day header or an event's row under it.
struct AgendaListEntry {
    enum class Kind { header, row };
    Kind kind = Kind::header;
    platform::Date day;

    // Header texts: "Today", "Tomorrow" or the capitalised weekday; the day and month.
    QString label;
    QString dateText;

    // Row facts, derived once per change so that painting only draws them.
    core::EventModel event;
    std::optional<QUrl> link;
    QString startText;  // "all-day" for an all-day event
    QString endText;    // empty for an all-day event
    bool teamsBadge = false;
    bool declined = false;
    QString summary;
};

// What the list mode shows of the model: one header per day of the visible period that has
// matching events, each followed by those events in window order. Days without events are
// left out, so an empty result means the empty state.
class AgendaListContent {
public:
    AgendaListContent() = delete;

    static std::vector<AgendaListEntry> build(const AgendaViewModel& model);
    // "Work · Room 4 · 3 people": the calendar, a place that is not a link, the head count.
    static QString summary(const core::EventModel& event);
    static QString emptyText();
};

} // namespace orvo::app
