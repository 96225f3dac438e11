/*
 * Builds the list mode's table in two steps that can run at different times. The outline decides
 * which headers and rows exist and ties each row to its event and link; the texts are then filled
 * in per entry, using formatters shared by the whole table. Building does both at once, while a
 * view can take the outline and add texts as entries come into sight. The entries hold shares in
 * the load, so they stay usable after the model moves on to another one.
 */
#include "Tivani/Agenda/AgendaListContent.h"

#include "Tivani/Agenda/AgendaData.h"
#include "Tivani/Agenda/AgendaViewModel.h"

#include "RoridoDizi/Events/EventStatus.h"
#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Meetings/MeetingService.h"
#include "platform/foundation/CalendarDays.h"
#include "platform/foundation/DateFormatter.h"

#include <algorithm>

namespace orvo::app {
namespace {

using core::L10n;
using platform::Date;
using platform::DateFormatter;

const QString dot = QStringLiteral(" \u00B7 ");

DateFormatter templated(const platform::Calendar& calendar, const QString& pattern) {
    DateFormatter formatter(calendar);
    formatter.setLocalizedDateFormatFromTemplate(pattern);
    return formatter;
}

QString capitalised(QString text) {
    // Some locales write weekdays in lower case, so "segunda-feira" becomes "Segunda-feira". The
    // check keeps the access to the first unit off an empty text.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

AgendaListContent::Formats::Formats(const platform::Calendar& shownIn, Date now)
    : weekday(templated(shownIn, QStringLiteral("EEEE"))),
      dayAndMonth(templated(shownIn, QStringLiteral("MMMMd"))), time(shownIn), calendar(shownIn),
      today(shownIn.startOfDay(now)) {}

AgendaListContent::Formats::~Formats() = default;

namespace {

using Formats = AgendaListContent::Formats;

AgendaListEntry header(Date day) {
    AgendaListEntry entry;
    entry.kind = AgendaListEntry::Kind::header;
    entry.day = day;
    return entry;
}

void addHeaderTexts(AgendaListEntry& entry, Formats& formats) {
    const auto& calendar = formats.calendar;
    // Only 0 and 1 have words of their own. Every other distance, past days with negative counts
    // included, shows the weekday: the day before today gives -1 and so its weekday name.
    const int day = platform::calendarDaysBetween(formats.today, entry.day, calendar);
    if (day == 0)
        entry.label = L10n::text(QStringLiteral("Hoje"), QStringLiteral("Today"));
    else if (day == 1)
        entry.label = L10n::text(QStringLiteral("Amanhã"), QStringLiteral("Tomorrow"));
    else
        entry.label = capitalised(formats.weekday.string(entry.day));
    entry.dateText = formats.dayAndMonth.string(entry.day);
}

AgendaListEntry row(Date day, const std::shared_ptr<const AgendaData>& data, std::size_t index) {
    AgendaListEntry entry;
    entry.kind = AgendaListEntry::Kind::row;
    entry.day = day;
    // A share in the load rather than a copy, so the row's event lives as long as the entry does.
    entry.event = AgendaData::sharedEvent(data, index);
    entry.link = data->meetingLink(index);
    return entry;
}

} // namespace

void AgendaListContent::addTexts(AgendaListEntry& entry, Formats& formats) {
    // Texts are made once and then kept, so repeated calls while painting cost nothing. A new day,
    // calendar or language therefore shows only in a newly made table.
    if (entry.texted)
        return;
    entry.texted = true;
    if (entry.kind == AgendaListEntry::Kind::header) {
        addHeaderTexts(entry, formats);
        return;
    }
    const core::EventModel& event = *entry.event;
    if (event.isAllDay) {
        entry.startText = L10n::text(QStringLiteral("dia todo"), QStringLiteral("all-day"));
    } else {
        entry.startText = formats.time.text(event.start);
        entry.endText = formats.time.text(event.end);
    }
    // The link is tested first, because a row without one has nothing to look up.
    entry.teamsBadge =
        entry.link && core::MeetingService::name(*entry.link) == QStringLiteral("Teams");
    entry.declined = event.type.eventStatus() == core::EventStatus::declined;
    entry.summary = summary(event);
}

std::vector<AgendaListEntry> AgendaListContent::build(const AgendaViewModel& model) {
    auto entries = outline(model);
    Formats formats(model.calendar(), model.now());
    for (AgendaListEntry& entry : entries)
        addTexts(entry, formats);
    return entries;
}

std::vector<AgendaListEntry> AgendaListContent::outline(const AgendaViewModel& model) {
    std::vector<AgendaListEntry> entries;
    const auto& data = model.data();
    if (!data)
        return entries;
    // The day index and the links found when the load was prepared, so no event is copied
    // twice and no link searched for again.
    const auto& matching = model.matchingIndexes();
    const auto days = model.visibleDays();
    // Room for every day's events, so the table is never moved while it grows.
    std::size_t most = days.size();
    // An event that touches three visible days is counted three times, as it gets a row under
    // each. The count is taken before the search, so it may reserve more than is used.
    for (Date day : days) {
        if (const auto* onDay = data->eventsOnDay(day))
            most += onDay->size();
    }
    entries.reserve(most);
    for (Date day : days) {
        const auto* onDay = data->eventsOnDay(day);
        // Null means the day was not loaded; a loaded day without events gives an empty list and
        // simply adds nothing below.
        if (!onDay) {
            // Outside the loaded range the model filters its events itself.
            const auto indexes = model.eventIndexes(day);
            if (!indexes.empty())
                entries.push_back(header(day));
            for (std::size_t index : indexes)
                entries.push_back(row(day, data, index));
            continue;
        }
        bool headed = false;
        for (std::size_t index : *onDay) {
            // Needs the matching indexes in ascending order. With 4, 7 and 9 on the day and 2, 7
            // and 9 matching, the day gets a header and the rows 7 and 9.
            if (!std::binary_search(matching.begin(), matching.end(), index))
                continue;
            // The header waits for the first match, so a day whose events are all filtered out
            // leaves no lone header.
            if (!headed) {
                entries.push_back(header(day));
                headed = true;
            }
            entries.push_back(row(day, data, index));
        }
    }
    return entries;
}

QString AgendaListContent::summary(const core::EventModel& event) {
    // A place that starts with "http" is left out, and line breaks inside a place become single
    // spaces so that the summary stays on one line.
    QString text = event.calendar.title;
    if (event.location && !event.location->isEmpty() &&
        !event.location->startsWith(QStringLiteral("http")))
        text += dot + event.location->simplified();
    if (event.isMeeting()) {
        // Zero takes the plural like any other count but one: "0 people", "1 person", "3 people".
        const auto count = event.participants.size();
        const QString people =
            count == 1 ? L10n::text(QStringLiteral(" pessoa"), QStringLiteral(" person"))
                       : L10n::text(QStringLiteral(" pessoas"), QStringLiteral(" people"));
        text += dot + QString::number(count) + people;
    }
    return text;
}

QString AgendaListContent::emptyText() {
    return L10n::text(QStringLiteral("Nada marcado nestes 30 dias."),
                      QStringLiteral("Nothing scheduled in these 30 days."));
}

} // namespace orvo::app
