/*
 * Reads one page of a delta answer by two routes that must agree. fromJson works on parsed JSON
 * and throws when the page is malformed; readPlain goes straight over the bytes with readItem and
 * readLink, which share one reader, and returns none as soon as it meets something it does not
 * handle. A change to how one route treats ids, removals or links has to be made in the other as
 * well.
 */
#include "RoridoDizi/Microsoft/Delta/GraphDeltaPage.h"

#include "RoridoDizi/Microsoft/Graph/GraphEventPlainReader.h"
#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"
#include "platform/foundation/PlainJsonReader.h"

namespace orvo::core {

using platform::json::optionalMember;
using platform::json::requiredMember;

GraphDeltaItem GraphDeltaItem::fromJson(const QJsonValue& value) {
    const QJsonObject object = graphrecord::objectOf(value);
    // The id is read outside the try below, because an entry without one cannot be matched to an
    // event and must fail.
    GraphDeltaItem item{requiredMember<QString>(object, u"id"), object.contains(u"@removed"),
                        std::nullopt};
    // A removal need not carry an event's members, so none are read.
    if (!item.isRemoved) {
        try {
            item.event = GraphEvent::fromJson(object);
        } catch (const platform::JsonError&) {
            // Left without its event; the sync decides what an unreadable change means.
        }
    }
    return item;
}

GraphDeltaPage GraphDeltaPage::fromJson(const QJsonValue& json) {
    const QJsonObject object = graphrecord::objectOf(json, u"page");
    return {graphrecord::recordsOf<GraphDeltaItem>(requiredMember<QJsonArray>(object, u"value"),
                                                   u"value"),
            optionalMember<QString>(object, u"@odata.nextLink"),
            optionalMember<QString>(object, u"@odata.deltaLink")};
}

namespace {

// One entry of a page: the event's own members and "@removed", in any order.
bool readItem(platform::PlainJsonReader& reader, std::vector<GraphDeltaItem>& items) {
    if (!reader.beginObject())
        return false;
    GraphEventPlainReader event;
    bool isRemoved = false;
    QByteArrayView key;
    while (reader.nextMember(key)) {
        if (key == QByteArrayView("@removed")) {
            // A repeated "@removed" is left to the general parser, as are repeated links and a
            // repeated "value".
            if (isRemoved)
                reader.giveUp();
            isRemoved = true;
            reader.skipValue();
        } else if (!event.readMember(key, reader)) {
            reader.skipValue();
        }
    }
    // The loop also ends when the reader fails, so this is checked before finish, and again after
    // it, since finish can fail the reader too.
    if (reader.failed())
        return false;
    std::optional<GraphEvent> read = event.finish(reader);
    if (reader.failed())
        return false;
    // The event of a removed entry is dropped, as fromJson does. The id is dereferenced unchecked,
    // so it must be present whenever finish leaves the reader unfailed.
    items.push_back({*event.id(), isRemoved, isRemoved ? std::nullopt : std::move(read)});
    return true;
}

// A null link counts as seen but stays absent. readPlain ignores the result and relies on the
// reader to hold the failure until its own finish.
bool readLink(platform::PlainJsonReader& reader, std::optional<QString>& link, bool& seen) {
    if (seen)
        reader.giveUp();
    seen = true;
    if (reader.readNull())
        return true;
    QString text;
    if (!reader.readString(text))
        return false;
    link = std::move(text);
    return true;
}

} // namespace

std::optional<GraphDeltaPage> GraphDeltaPage::readPlain(QByteArrayView bytes) {
    platform::PlainJsonReader reader(bytes);
    if (!reader.beginObject())
        return std::nullopt;
    GraphDeltaPage page;
    bool sawValue = false;
    bool sawNext = false;
    bool sawDelta = false;
    QByteArrayView key;
    while (reader.nextMember(key)) {
        if (key == QByteArrayView("value")) {
            if (sawValue || !reader.beginArray())
                return std::nullopt;
            sawValue = true;
            while (reader.nextItem()) {
                if (!readItem(reader, page.value))
                    return std::nullopt;
            }
        } else if (key == QByteArrayView("@odata.nextLink")) {
            readLink(reader, page.nextLink, sawNext);
        } else if (key == QByteArrayView("@odata.deltaLink")) {
            readLink(reader, page.deltaLink, sawDelta);
        } else {
            reader.skipValue();
        }
    }
    // A page without "value" goes to the general parser, which throws for the missing member.
    if (!sawValue || !reader.finish())
        return std::nullopt;
    return page;
}

} // namespace orvo::core
