#pragma once

#include "Tivani/Agenda/TimeOfDayTexts.h"

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {

class AgendaViewModel;

// One line of the list mode's flat table: a day header or an event's row under it.
struct AgendaListEntry {
    enum class Kind { header, row };
    Kind kind = Kind::header;
    platform::Date day;

    // Header texts: "Today", "Tomorrow" or the capitalised weekday; the day and month. Made,
    // like a row's texts, when the header is first drawn.
    QString label;
    QString dateText;

    // Row facts. The event (shared with the load, not copied) and its link come with the
    // table; the texts are made when the row is first drawn (`texted`), so a table of
    // thousands of rows is made quickly.
    std::shared_ptr<const core::EventModel> event;
    std::optional<QUrl> link;
    bool texted = false;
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
    // The formatters a table's row texts are made with, made once per table.
    class Formats;

    AgendaListContent() = delete;

    // The whole table with every row's texts.
    static std::vector<AgendaListEntry> build(const AgendaViewModel& model);
    // The table without texts; each entry gets them through `addTexts`.
    static std::vector<AgendaListEntry> outline(const AgendaViewModel& model);
    static void addTexts(AgendaListEntry& row, Formats& formats);
    // "Work · Room 4 · 3 people": the calendar, a place that is not a link, the head count.
    static QString summary(const core::EventModel& event);
    static QString emptyText();
};

class AgendaListContent::Formats {
public:
    // `now` decides which day is today, and so which are tomorrow and the rest.
    Formats(const platform::Calendar& calendar, platform::Date now);
    ~Formats();
    Formats(const Formats&) = delete;
    Formats& operator=(const Formats&) = delete;

    platform::DateFormatter weekday;
    platform::DateFormatter dayAndMonth;
    TimeOfDayTexts time;
    platform::Calendar calendar;
    platform::Date today;
};

} // namespace orvo::app
