/*
 * Turns the events of one load into a read-only table addressed by index: the same index finds an
 * event, its folded search texts and its meeting link, and the day lists hold these indexes too.
 * Preparing a load filters and sorts first, then goes through the order-keeping variant, which
 * fills everything else. An index is therefore meaningful only for the object it came from. A
 * search compares folded texts with a query folded the same way.
 */
#include "Tivani/Agenda/AgendaData.h"

#include "Tivani/EventDetails/MeetingLink.h"

#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "platform/foundation/TextFolding.h"

#include <algorithm>
#include <numeric>

namespace orvo::app {
namespace {

QString folded(const QString& text, const platform::Locale& locale) {
    return platform::folding(text, {.caseInsensitive = true, .diacriticInsensitive = false},
                             locale);
}

// Inner blanks stay: " a b" followed by a tab gives "a b". A text of blanks alone moves start up
// to end and gives an empty text.
QString trimmedOfSpacesAndTabs(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

void AgendaData::sortInWindowOrder(std::vector<core::EventModel>& events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const core::EventModel& a, const core::EventModel& b) {
                         if (a.isAllDay != b.isAllDay)
                             return a.isAllDay;
                         if (a.start != b.start)
                             return a.start < b.start;
                         return a.title < b.title;
                     });
}

QString AgendaData::foldedQuery(const QString& searchText, const platform::Locale& locale) {
    const QString query = trimmedOfSpacesAndTabs(searchText);
    return query.isEmpty() ? QString() : folded(query, locale);
}

std::shared_ptr<const AgendaData> AgendaData::prepare(std::vector<core::EventModel> events,
                                                      const platform::DateInterval& range,
                                                      const platform::Calendar& calendar) {
    // Has to come before the indexes are given out, because they count positions in the list that
    // remains.
    std::erase_if(events, [](const core::EventModel& event) { return event.type.isReminder(); });
    sortInWindowOrder(events);
    return prepareKeepingOrder(std::move(events), range, calendar);
}

std::shared_ptr<const AgendaData>
AgendaData::prepareKeepingOrder(std::vector<core::EventModel> events,
                                const platform::DateInterval& range,
                                const platform::Calendar& calendar) {
    auto data = std::make_shared<AgendaData>();
    // From here on the events are read through data, since the argument has been moved from.
    data->events_ = std::move(events);
    data->range_ = range;
    data->calendar_ = calendar;
    const platform::Locale& locale = calendar.locale();
    data->searchTexts_.reserve(data->events_.size());
    data->links_.reserve(data->events_.size());
    for (const core::EventModel& event : data->events_) {
        // A missing place or missing notes add no text, so a text's position does not tell which
        // field it came from.
        std::vector<QString> texts{folded(event.title, locale)};
        if (event.location)
            texts.push_back(folded(*event.location, locale));
        if (event.notes)
            texts.push_back(folded(*event.notes, locale));
        texts.push_back(folded(event.calendar.title, locale));
        data->searchTexts_.push_back(std::move(texts));
        data->links_.push_back(MeetingLink::url(event));
    }
    std::vector<std::size_t> indexes(data->events_.size());
    std::iota(indexes.begin(), indexes.end(), std::size_t{0});
    const auto& all = data->events_;
    data->days_ = core::CalendarPeriod::indexByDay<std::size_t>(
        indexes, range, calendar, [&all](const std::size_t& i) { return all[i].start; },
        [&all](const std::size_t& i) { return all[i].end; });
    return data;
}

std::shared_ptr<const core::EventModel>
AgendaData::sharedEvent(const std::shared_ptr<const AgendaData>& data, std::size_t index) {
    // Shares ownership of the whole load while pointing at one event in it. The index must be in
    // range; nothing checks it here.
    return {data, &data->events_[index]};
}

bool AgendaData::matches(std::size_t index, const QString& foldedQuery) const {
    const auto& texts = searchTexts_[index];
    // An empty query would match every event, because any text contains the empty string.
    return std::any_of(texts.begin(), texts.end(),
                       [&foldedQuery](const QString& text) { return text.contains(foldedQuery); });
}

const std::vector<std::size_t>* AgendaData::eventsOnDay(platform::Date dayStart) const {
    if (!range_.contains(dayStart))
        return nullptr;
    // One shared empty list for loaded days without events, so that null keeps a single meaning:
    // the day was not loaded.
    static const std::vector<std::size_t> none;
    const auto found = days_.find(dayStart);
    return found == days_.end() ? &none : &found->second;
}

} // namespace orvo::app
