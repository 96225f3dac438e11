/*
 * Reads and writes the pair of date-time text and zone name without interpreting either, so a text
 * that is no valid date passes through unchanged.
 */
#include "RoridoDizi/Microsoft/Graph/GraphDateTimeZone.h"

#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"

namespace orvo::core {

using platform::json::requiredMember;

GraphDateTimeZone GraphDateTimeZone::fromJson(const QJsonValue& value) {
    const QJsonObject object = graphrecord::objectOf(value);
    // Both values are strings matched by position, so swapping them would still compile.
    return {requiredMember<QString>(object, u"dateTime"),
            requiredMember<QString>(object, u"timeZone")};
}

QJsonObject GraphDateTimeZone::toJson() const {
    return {{QStringLiteral("dateTime"), dateTime}, {QStringLiteral("timeZone"), timeZone}};
}

void GraphDateTimeZone::write(platform::JsonWriter& writer) const {
    // The keys go out in ascending order, as QJsonObject keeps them in toJson.
    writer.beginObject();
    writer.key(u"dateTime");
    writer.value(dateTime);
    writer.key(u"timeZone");
    writer.value(timeZone);
    writer.endObject();
}

} // namespace orvo::core
