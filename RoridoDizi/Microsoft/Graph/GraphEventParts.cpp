/*
 * Converts the parts of a Graph event between JSON and structs, with one way in and two ways out.
 * fromJson picks the known members out of an object, toJson builds a QJsonObject, and write sends
 * the same members straight to a JsonWriter. A QJsonObject sorts its keys, so toJson may insert in
 * any order, while write has to emit them in sorted order itself to produce the same bytes. Parts
 * that hold other parts, such as attendees, call the same method on them.
 */
#include "RoridoDizi/Microsoft/Graph/GraphEventParts.h"

#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"

namespace orvo::core {

using platform::json::optionalMember;
using platform::json::requiredMember;
using namespace graphrecord;

GraphItemBody GraphItemBody::fromJson(const QJsonValue& value) {
    const QJsonObject object = objectOf(value);
    // The values fill the struct by position, so their order must follow the declaration. Both are
    // optional strings, and a swap would compile without complaint.
    return {optionalMember<QString>(object, u"contentType"),
            optionalMember<QString>(object, u"content")};
}

QJsonObject GraphItemBody::toJson() const {
    QJsonObject object;
    insertIfPresent(object, QStringLiteral("contentType"), contentType);
    insertIfPresent(object, QStringLiteral("content"), content);
    return object;
}

void GraphItemBody::write(platform::JsonWriter& writer) const {
    writer.beginObject();
    // "content" goes before "contentType" because a key that is the start of another sorts first.
    writeIfPresent(writer, u"content", content);
    writeIfPresent(writer, u"contentType", contentType);
    writer.endObject();
}

GraphLocation GraphLocation::fromJson(const QJsonValue& value) {
    // Only the display name is kept; other members of a location are dropped here and do not come
    // back when it is written.
    return {optionalMember<QString>(objectOf(value), u"displayName")};
}

QJsonObject GraphLocation::toJson() const {
    QJsonObject object;
    insertIfPresent(object, QStringLiteral("displayName"), displayName);
    return object;
}

void GraphLocation::write(platform::JsonWriter& writer) const {
    writer.beginObject();
    writeIfPresent(writer, u"displayName", displayName);
    writer.endObject();
}

GraphEmailAddress GraphEmailAddress::fromJson(const QJsonValue& value) {
    const QJsonObject object = objectOf(value);
    // Name first, then address, as declared; the two have the same type, so the compiler cannot
    // catch a swap.
    return {optionalMember<QString>(object, u"name"), optionalMember<QString>(object, u"address")};
}

QJsonObject GraphEmailAddress::toJson() const {
    QJsonObject object;
    insertIfPresent(object, QStringLiteral("name"), name);
    insertIfPresent(object, QStringLiteral("address"), address);
    return object;
}

void GraphEmailAddress::write(platform::JsonWriter& writer) const {
    writer.beginObject();
    // Address comes before name here, the reverse of toJson, since these bytes are not sorted
    // afterwards.
    writeIfPresent(writer, u"address", address);
    writeIfPresent(writer, u"name", name);
    writer.endObject();
}

GraphRecipient GraphRecipient::fromJson(const QJsonValue& value) {
    return {requiredRecord<GraphEmailAddress>(objectOf(value), u"emailAddress")};
}

QJsonObject GraphRecipient::toJson() const {
    // The address is not optional, so the key is written even when both of its fields are absent,
    // giving {"emailAddress":{}}.
    return {{QStringLiteral("emailAddress"), emailAddress.toJson()}};
}

void GraphRecipient::write(platform::JsonWriter& writer) const {
    writer.beginObject();
    // The key has to come first: the nested write emits a whole object, which becomes this key's
    // value.
    writer.key(u"emailAddress");
    emailAddress.write(writer);
    writer.endObject();
}

GraphResponseStatus GraphResponseStatus::fromJson(const QJsonValue& value) {
    return {optionalMember<QString>(objectOf(value), u"response")};
}

QJsonObject GraphResponseStatus::toJson() const {
    QJsonObject object;
    insertIfPresent(object, QStringLiteral("response"), response);
    return object;
}

void GraphResponseStatus::write(platform::JsonWriter& writer) const {
    writer.beginObject();
    writeIfPresent(writer, u"response", response);
    writer.endObject();
}

GraphAttendee GraphAttendee::fromJson(const QJsonValue& value) {
    const QJsonObject object = objectOf(value);
    // Only the address is required; an attendee without a status or a type is still read.
    return {requiredRecord<GraphEmailAddress>(object, u"emailAddress"),
            optionalRecord<GraphResponseStatus>(object, u"status"),
            optionalMember<QString>(object, u"type")};
}

QJsonObject GraphAttendee::toJson() const {
    QJsonObject object{{QStringLiteral("emailAddress"), emailAddress.toJson()}};
    insertRecordIfPresent(object, QStringLiteral("status"), status);
    insertIfPresent(object, QStringLiteral("type"), type);
    return object;
}

void GraphAttendee::write(platform::JsonWriter& writer) const {
    writer.beginObject();
    // The keys run emailAddress, status, type, in sorted order. A new member has to be put in its
    // sorted place here and added to fromJson and toJson too, or the two written forms part ways.
    writer.key(u"emailAddress");
    emailAddress.write(writer);
    writeRecordIfPresent(writer, u"status", status);
    writeIfPresent(writer, u"type", type);
    writer.endObject();
}

GraphOnlineMeetingInfo GraphOnlineMeetingInfo::fromJson(const QJsonValue& value) {
    // Of the meeting only the link survives a read and a write.
    return {optionalMember<QString>(objectOf(value), u"joinUrl")};
}

QJsonObject GraphOnlineMeetingInfo::toJson() const {
    QJsonObject object;
    insertIfPresent(object, QStringLiteral("joinUrl"), joinUrl);
    return object;
}

void GraphOnlineMeetingInfo::write(platform::JsonWriter& writer) const {
    writer.beginObject();
    writeIfPresent(writer, u"joinUrl", joinUrl);
    writer.endObject();
}

} // namespace orvo::core
