/*
 * Maps a Graph calendar event between JSON and its record, and picks the link for joining its
 * meeting. Reading demands the id, start and end and leaves other members optional. Writing exists
 * twice, once as a JSON object and once straight to a writer, and both must cover the same keys. A
 * new field therefore needs a line in fromJson, toJson and write alike. The join link is checked
 * as text first and turned into a URL from that text.
 */
#include "RoridoDizi/Microsoft/Graph/GraphEvent.h"

#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"

namespace orvo::core {

using platform::json::optionalMember;
using platform::json::requiredMember;
using namespace graphrecord;

namespace {

// Keeps a missing list apart from an empty one: no texts give nullopt, while an empty array gives
// an empty QStringList. toJson and write rely on that difference.
std::optional<QStringList> optionalTexts(const QJsonObject& object, QStringView key) {
    const auto texts = optionalMember<std::vector<QString>>(object, key);
    if (!texts)
        return std::nullopt;
    return QStringList(texts->begin(), texts->end());
}

} // namespace

GraphEvent GraphEvent::fromJson(const QJsonValue& value) {
    const QJsonObject object = objectOf(value);
    // The values are matched to the members by position. Many neighbours share a type, so swapping
    // two lines, such as subject and bodyPreview, would compile and quietly mix up the fields.
    GraphEvent event{
        requiredMember<QString>(object, u"id"),
        optionalMember<QString>(object, u"iCalUId"),
        optionalMember<QString>(object, u"subject"),
        optionalMember<QString>(object, u"bodyPreview"),
        optionalRecord<GraphItemBody>(object, u"body"),
        requiredRecord<GraphDateTimeZone>(object, u"start"),
        requiredRecord<GraphDateTimeZone>(object, u"end"),
        optionalMember<bool>(object, u"isAllDay"),
        optionalMember<bool>(object, u"isCancelled"),
        optionalMember<bool>(object, u"isOrganizer"),
        optionalRecord<GraphLocation>(object, u"location"),
        optionalMember<QString>(object, u"webLink"),
        optionalMember<bool>(object, u"isOnlineMeeting"),
        optionalRecord<GraphOnlineMeetingInfo>(object, u"onlineMeeting"),
        optionalMember<QString>(object, u"onlineMeetingUrl"),
        optionalRecords<GraphAttendee>(object, u"attendees"),
        optionalRecord<GraphRecipient>(object, u"organizer"),
        optionalRecord<GraphResponseStatus>(object, u"responseStatus"),
        optionalMember<QString>(object, u"type"),
        optionalMember<QString>(object, u"seriesMasterId"),
        optionalMember<QString>(object, u"importance"),
        optionalMember<QString>(object, u"showAs"),
        optionalTexts(object, u"categories"),
    };
    // The two reminder fields are set by name, outside the positional list above.
    event.isReminderOn = optionalMember<bool>(object, u"isReminderOn");
    event.reminderMinutesBeforeStart =
        optionalMember<qint64>(object, u"reminderMinutesBeforeStart");
    return event;
}

QJsonObject GraphEvent::toJson() const {
    // QJsonObject sorts its keys itself, so the order of the inserts here does not affect the
    // result.
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("start"), start.toJson()},
                       {QStringLiteral("end"), end.toJson()}};
    insertIfPresent(object, QStringLiteral("iCalUId"), iCalUId);
    insertIfPresent(object, QStringLiteral("subject"), subject);
    insertIfPresent(object, QStringLiteral("bodyPreview"), bodyPreview);
    insertRecordIfPresent(object, QStringLiteral("body"), body);
    insertIfPresent(object, QStringLiteral("isAllDay"), isAllDay);
    insertIfPresent(object, QStringLiteral("isCancelled"), isCancelled);
    insertIfPresent(object, QStringLiteral("isOrganizer"), isOrganizer);
    insertRecordIfPresent(object, QStringLiteral("location"), location);
    insertIfPresent(object, QStringLiteral("webLink"), webLink);
    insertIfPresent(object, QStringLiteral("isOnlineMeeting"), isOnlineMeeting);
    insertRecordIfPresent(object, QStringLiteral("onlineMeeting"), onlineMeeting);
    insertIfPresent(object, QStringLiteral("onlineMeetingUrl"), onlineMeetingUrl);
    // An absent list leaves the key out, while an empty one is written as an empty array.
    if (attendees)
        object.insert(QStringLiteral("attendees"), arrayOf(*attendees));
    insertRecordIfPresent(object, QStringLiteral("organizer"), organizer);
    insertRecordIfPresent(object, QStringLiteral("responseStatus"), responseStatus);
    insertIfPresent(object, QStringLiteral("type"), type);
    insertIfPresent(object, QStringLiteral("seriesMasterId"), seriesMasterId);
    insertIfPresent(object, QStringLiteral("importance"), importance);
    insertIfPresent(object, QStringLiteral("showAs"), showAs);
    if (categories)
        object.insert(QStringLiteral("categories"), QJsonArray::fromStringList(*categories));
    insertIfPresent(object, QStringLiteral("isReminderOn"), isReminderOn);
    insertIfPresent(object, QStringLiteral("reminderMinutesBeforeStart"),
                    reminderMinutesBeforeStart);
    return object;
}

void GraphEvent::write(platform::JsonWriter& writer) const {
    // Ascending key order, the order toJson's object keeps.
    writer.beginObject();
    // The writer gets the array piece by piece, so beginArray and endArray must stay paired inside
    // this test. An empty list still writes its key and an empty array, as toJson does.
    if (attendees) {
        writer.key(u"attendees");
        writer.beginArray();
        for (const GraphAttendee& attendee : *attendees)
            attendee.write(writer);
        writer.endArray();
    }
    writeRecordIfPresent(writer, u"body", body);
    writeIfPresent(writer, u"bodyPreview", bodyPreview);
    if (categories) {
        writer.key(u"categories");
        writer.beginArray();
        for (const QString& category : *categories)
            writer.value(category);
        writer.endArray();
    }
    // The end, id and start are written without a test because every event has them.
    writer.key(u"end");
    end.write(writer);
    // The order goes by character code, where capitals come before small letters: "iCalUId"
    // precedes "id" because "C" sorts before "d". A new key must be placed by the same rule, since
    // nothing here sorts the keys afterwards.
    writeIfPresent(writer, u"iCalUId", iCalUId);
    writer.key(u"id");
    writer.value(id);
    writeIfPresent(writer, u"importance", importance);
    writeIfPresent(writer, u"isAllDay", isAllDay);
    writeIfPresent(writer, u"isCancelled", isCancelled);
    writeIfPresent(writer, u"isOnlineMeeting", isOnlineMeeting);
    writeIfPresent(writer, u"isOrganizer", isOrganizer);
    writeIfPresent(writer, u"isReminderOn", isReminderOn);
    writeRecordIfPresent(writer, u"location", location);
    // A key that begins another comes first, so "onlineMeeting" stands before "onlineMeetingUrl".
    writeRecordIfPresent(writer, u"onlineMeeting", onlineMeeting);
    writeIfPresent(writer, u"onlineMeetingUrl", onlineMeetingUrl);
    writeRecordIfPresent(writer, u"organizer", organizer);
    writeIfPresent(writer, u"reminderMinutesBeforeStart", reminderMinutesBeforeStart);
    writeRecordIfPresent(writer, u"responseStatus", responseStatus);
    writeIfPresent(writer, u"seriesMasterId", seriesMasterId);
    writeIfPresent(writer, u"showAs", showAs);
    writer.key(u"start");
    start.write(writer);
    writeIfPresent(writer, u"subject", subject);
    writeIfPresent(writer, u"type", type);
    writeIfPresent(writer, u"webLink", webLink);
    writer.endObject();
}

std::optional<QUrl> GraphEvent::joinURL() const {
    const auto text = joinURLText();
    // joinURLText has already parsed this text in the same strict mode, so the URL built here is
    // valid and absolute.
    return text ? std::optional(QUrl(*text, QUrl::StrictMode)) : std::nullopt;
}

std::optional<QString> GraphEvent::joinURLText() const {
    // The meeting's own link wins even when it is unusable: the older field is not a fallback
    // for a broken link.
    const std::optional<QString> text =
        onlineMeeting && onlineMeeting->joinUrl ? onlineMeeting->joinUrl : onlineMeetingUrl;
    // The older field is used when there is no meeting record or the record has no link of its
    // own. With neither link present there is nothing to join.
    if (!text)
        return std::nullopt;
    // Strict mode refuses malformed text instead of repairing it. A relative text such as
    // "meet/123" parses, but it names no host to open, so it is dropped too.
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    // The text goes back exactly as it was received, not as QUrl would write it again.
    return text;
}

} // namespace orvo::core
