#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphEvent.h"

#include <QByteArrayView>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace orvo::core {

// One entry of a delta page: a removed event, a changed one, or a changed one that did not
// read as an event.
struct GraphDeltaItem {
    QString id;
    // Graph marks a deleted event with an "@removed" member, whatever its value.
    bool isRemoved = false;
    // Absent when removed, or when the entry did not read as an event.
    std::optional<GraphEvent> event;

    // Throws platform::JsonError when the entry is no object or has no text "id"; an entry
    // whose event does not read is kept, without its event.
    static GraphDeltaItem fromJson(const QJsonValue& value);
};

// One page of a delta answer. A chain ends with the page that carries "@odata.deltaLink".
struct GraphDeltaPage {
    std::vector<GraphDeltaItem> value;
    std::optional<QString> nextLink;  // "@odata.nextLink"
    std::optional<QString> deltaLink; // "@odata.deltaLink"

    static GraphDeltaPage fromJson(const QJsonValue& value);
    // The page read straight from its bytes when they are plain JSON (see
    // platform::PlainJsonReader); none when they need the general parser, which then gives
    // the same page or the error. A chain's pages hold thousands of events.
    static std::optional<GraphDeltaPage> readPlain(QByteArrayView bytes);
};

} // namespace orvo::core
