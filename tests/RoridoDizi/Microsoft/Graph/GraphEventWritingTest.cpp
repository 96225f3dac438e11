/*
 * Checks that a GraphEvent written straight into a JsonWriter gives the same bytes as the detour
 * through toJson and Qt's compact serializer. Qt's output is the reference, so key order,
 * escaping, number format and the omission of absent members all have to agree. The events run
 * from one with a bare id to ones where nearly every string member carries the same awkward text.
 */
#include "RoridoDizi/Microsoft/Graph/GraphEvent.h"

#include "platform/foundation/JsonWriter.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using orvo::core::GraphAttendee;
using orvo::core::GraphDateTimeZone;
using orvo::core::GraphEmailAddress;
using orvo::core::GraphEvent;
using orvo::core::GraphItemBody;
using orvo::core::GraphLocation;
using orvo::core::GraphOnlineMeetingInfo;
using orvo::core::GraphRecipient;
using orvo::core::GraphResponseStatus;

namespace {

QByteArray written(const GraphEvent& event) {
    orvo::platform::JsonWriter writer;
    event.write(writer);
    return writer.take();
}

QByteArray qtWritten(const GraphEvent& event) {
    return QJsonDocument(event.toJson()).toJson(QJsonDocument::Compact);
}

// Takes raw UTF-16 units, so control characters and unpaired surrogates get into the text without
// a decoder that would replace them.
QString units(std::initializer_list<char16_t> list) {
    QString text;
    for (const char16_t unit : list)
        text.append(QChar(unit));
    return text;
}

GraphEvent fullEvent(const QString& text) {
    GraphEvent event;
    // The fixed prefix keeps the id non-empty even when the text is empty.
    event.id = QStringLiteral("AAMk/+=") + text;
    event.iCalUId = text;
    event.subject = text;
    event.bodyPreview = text;
    event.body = GraphItemBody{QStringLiteral("html"), text};
    event.start = GraphDateTimeZone{QStringLiteral("2024-05-01T09:00:00.0000000"), text};
    event.end = GraphDateTimeZone{text, QStringLiteral("UTC")};
    event.isAllDay = false;
    event.isCancelled = true;
    event.isOrganizer = false;
    event.location = GraphLocation{text};
    event.webLink = text;
    event.isOnlineMeeting = true;
    event.onlineMeeting = GraphOnlineMeetingInfo{text};
    event.onlineMeetingUrl = text;
    // The attendees lose parts step by step: all set, then a status object without a response,
    // then an empty address with no status. An empty object and an absent one are thus both
    // compared.
    event.attendees = std::vector<GraphAttendee>{
        {GraphEmailAddress{text, text}, GraphResponseStatus{text}, text},
        {GraphEmailAddress{std::nullopt, text}, GraphResponseStatus{std::nullopt}, std::nullopt},
        {GraphEmailAddress{}, std::nullopt, std::nullopt}};
    event.organizer = GraphRecipient{GraphEmailAddress{text, std::nullopt}};
    event.responseStatus = GraphResponseStatus{text};
    event.type = text;
    event.seriesMasterId = text;
    event.importance = text;
    event.showAs = text;
    // The null QString in the middle shows whether both paths treat an entry without text alike.
    event.categories = QStringList{text, QString(), text};
    event.isReminderOn = true;
    event.reminderMinutesBeforeStart = -15;
    return event;
}

TEST(GraphEventWriting, WritesTheBytesQtMakesOfTheSameObject) {
    struct Case {
        const char* shows;
        GraphEvent event;
    };
    GraphEvent minimal;
    minimal.id = QStringLiteral("AAMk1");
    GraphEvent emptyLists = minimal;
    emptyLists.attendees = std::vector<GraphAttendee>{};
    emptyLists.categories = QStringList{};
    emptyLists.body = GraphItemBody{};
    emptyLists.location = GraphLocation{};
    // 9223372036854775807 does not fit a double exactly, so a path that rounded through one would
    // print other digits.
    emptyLists.reminderMinutesBeforeStart = std::numeric_limits<qint64>::max();
    const Case cases[] = {
        {"every member, plain text", fullEvent(QStringLiteral("Room 4.12"))},
        {"every member, escapes and controls",
         fullEvent(QStringLiteral("a\"b\\c/d\ne\tf") + units({0x01, 0x1f, 0x7f}))},
        {"every member, beyond ASCII", fullEvent(QString::fromUtf8("Reunião € \xf0\x9f\x98\x80"))},
        {"every member, lone surrogates", fullEvent(units({0xd800, u'x', 0xdc00}))},
        {"every member, empty texts", fullEvent(QString())},
        {"only the required members", minimal},
        {"empty lists and records", emptyLists},
    };
    // Bytes are compared rather than parsed objects, because parsing would hide differences in
    // order or escaping.
    for (const Case& item : cases)
        EXPECT_EQ(written(item.event), qtWritten(item.event)) << item.shows;
}

} // namespace
