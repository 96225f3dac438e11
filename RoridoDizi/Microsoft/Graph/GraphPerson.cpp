/*
 * Reads one person of a search result; missing or null members become none, while a single address
 * entry that is not an object fails the whole person.
 */
#include "RoridoDizi/Microsoft/Graph/GraphPerson.h"

#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"

namespace orvo::core {

using platform::json::optionalMember;
using namespace graphrecord;

GraphPerson::ScoredEmail GraphPerson::ScoredEmail::fromJson(const QJsonValue& value) {
    return {optionalMember<QString>(objectOf(value), u"address")};
}

GraphPerson GraphPerson::fromJson(const QJsonValue& value) {
    const QJsonObject object = objectOf(value);
    return {optionalMember<QString>(object, u"displayName"),
            optionalRecords<ScoredEmail>(object, u"scoredEmailAddresses")};
}

} // namespace orvo::core
