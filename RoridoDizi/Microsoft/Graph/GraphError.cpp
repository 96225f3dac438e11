/*
 * Reads Graph's error answer in two steps, first the outer object and then its "error" member.
 */
#include "RoridoDizi/Microsoft/Graph/GraphError.h"

#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"

namespace orvo::core {

using platform::json::optionalMember;
using namespace graphrecord;

GraphError::Body GraphError::Body::fromJson(const QJsonValue& value) {
    const QJsonObject object = objectOf(value);
    // Either text may be missing without making the error unreadable.
    return {optionalMember<QString>(object, u"code"), optionalMember<QString>(object, u"message")};
}

GraphError GraphError::fromJson(const QJsonValue& value) {
    return {requiredRecord<Body>(objectOf(value), u"error")};
}

} // namespace orvo::core
