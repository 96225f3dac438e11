// Invitee suggestions from the user's Microsoft 365 people list.
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"

#include "RoridoDizi/Microsoft/Graph/GraphPerson.h"
#include "platform/foundation/TextTrimming.h"

namespace orvo::core {

using namespace Qt::StringLiterals;
namespace {

constexpr qsizetype kShortestSearch = 2;

// The search text goes inside double quotes; a quote or backslash in it is escaped so that
// it cannot end the phrase and change the search.
QString quotedSearch(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s);
    return u'"' + escaped + u'"';
}

GraphClient::QueryItems peopleQuery(const QString& text) {
    return {{u"$search"_s, quotedSearch(text)},
            {u"$top"_s, u"8"_s},
            {u"$select"_s, u"displayName,scoredEmailAddresses"_s}};
}

} // namespace

QCoro::Task<std::vector<MeetingAttendee>> GraphCalendarService::searchPeople(QString text) {
    auto self = shared_from_this();
    const QString query = platform::trimmingWhitespaceAndNewlines(text);
    if (query.size() < kShortestSearch)
        co_return std::vector<MeetingAttendee>{};

    const GraphPage<GraphPerson> page =
        co_await client_->get<GraphPage<GraphPerson>>(u"me/people"_s, peopleQuery(query));

    std::vector<MeetingAttendee> attendees;
    for (const GraphPerson& person : page.value) {
        if (!person.scoredEmailAddresses || person.scoredEmailAddresses->empty())
            continue;
        const std::optional<QString>& address = person.scoredEmailAddresses->front().address;
        if (!address || !address->contains(u'@'))
            continue;
        attendees.push_back(MeetingAttendee{person.displayName, *address});
    }
    co_return attendees;
}

} // namespace orvo::core
