/*
 * Reads the join address from Graph's answer, where a missing or null one gives none but a wrong
 * type fails, and writes the body of the request.
 */
#include "RoridoDizi/Microsoft/Graph/GraphOnlineMeeting.h"

#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"

namespace orvo::core {

GraphOnlineMeeting GraphOnlineMeeting::fromJson(const QJsonValue& value) {
    return {platform::json::optionalMember<QString>(graphrecord::objectOf(value), u"joinWebUrl")};
}

QJsonObject GraphNewOnlineMeeting::toJson() const {
    return {{QStringLiteral("subject"), subject},
            {QStringLiteral("startDateTime"), startDateTime},
            {QStringLiteral("endDateTime"), endDateTime}};
}

} // namespace orvo::core
