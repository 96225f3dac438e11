/*
 * Reads a calendar record from Graph's JSON and answers from it whether Teams meetings are
 * allowed. Only id and name are required; the other members may be absent.
 */
#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"

#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"

namespace orvo::core {

using platform::json::optionalMember;
using platform::json::requiredMember;
using namespace graphrecord;

GraphCalendar GraphCalendar::fromJson(const QJsonValue& value) {
    const QJsonObject object = objectOf(value);
    const auto providers =
        optionalMember<std::vector<QString>>(object, u"allowedOnlineMeetingProviders");
    // The values are matched to the struct's fields by position. hexColor and color share a type,
    // so swapping them would still compile.
    return {
        requiredMember<QString>(object, u"id"),
        requiredMember<QString>(object, u"name"),
        optionalMember<QString>(object, u"hexColor"),
        optionalMember<QString>(object, u"color"),
        optionalMember<bool>(object, u"canEdit"),
        optionalMember<bool>(object, u"isDefaultCalendar"),
        optionalRecord<GraphEmailAddress>(object, u"owner"),
        providers ? std::optional(QStringList(providers->begin(), providers->end())) : std::nullopt,
        optionalMember<QString>(object, u"defaultOnlineMeetingProvider"),
    };
}

// An absent provider list counts as a refusal, just like a list without the Teams entry.
bool GraphCalendar::supportsTeams() const {
    return allowedOnlineMeetingProviders &&
           allowedOnlineMeetingProviders->contains(QStringLiteral("teamsForBusiness"),
                                                   Qt::CaseSensitive);
}

} // namespace orvo::core
