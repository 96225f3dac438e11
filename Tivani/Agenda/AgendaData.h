#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"

#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {

// The events of one load, made ready for the window away from the main thread: reminders
// dropped, put in window order (all-day first, then start, then title by code units), each
// with its search text folded for the locale and its meeting link, and indexed by the days
// of the loaded range. Immutable once made, so the main thread reads it without copying.
class AgendaData {
public:
    AgendaData() = default;
    static std::shared_ptr<const AgendaData> prepare(std::vector<core::EventModel> events,
                                                     const platform::DateInterval& range,
                                                     const platform::Calendar& calendar);

    // The events as given, already eligible and ordered: after a drag, the moved event
    // keeps its place until the next load.
    static std::shared_ptr<const AgendaData>
    prepareKeepingOrder(std::vector<core::EventModel> events, const platform::DateInterval& range,
                        const platform::Calendar& calendar);
    // All-day first, then by start, then by title; a stable sort, so the service's order
    // decides between events equal in all three.
    static void sortInWindowOrder(std::vector<core::EventModel>& events);
    // The query as the search compares it: trimmed of spaces and tabs, case folded in the
    // locale; accents are kept, so "reuniao" does not find "reunião".
    static QString foldedQuery(const QString& searchText, const platform::Locale& locale);

    const std::vector<core::EventModel>& events() const { return events_; }
    // The event at the index, kept alive by the load it belongs to: views hold these
    // instead of copies, so a busy period is laid out without copying its events.
    static std::shared_ptr<const core::EventModel>
    sharedEvent(const std::shared_ptr<const AgendaData>& data, std::size_t index);
    const std::optional<QUrl>& meetingLink(std::size_t index) const { return links_[index]; }
    const platform::DateInterval& range() const { return range_; }
    const platform::Calendar& calendar() const { return calendar_; }

    // Whether the event at the index matches a folded, non-empty query.
    bool matches(std::size_t index, const QString& foldedQuery) const;
    // Indexes of the events touching the day that starts at `dayStart`, in window order;
    // none when the day lies outside the loaded range.
    const std::vector<std::size_t>* eventsOnDay(platform::Date dayStart) const;

private:
    std::vector<core::EventModel> events_;
    // Title, place, notes and calendar title, each folded, one per field so that a query
    // never matches across two of them.
    std::vector<std::vector<QString>> searchTexts_;
    std::vector<std::optional<QUrl>> links_;
    std::map<platform::Date, std::vector<std::size_t>> days_;
    platform::DateInterval range_;
    platform::Calendar calendar_;
};

} // namespace orvo::app
