#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphEvent.h"
#include "platform/foundation/PlainJsonReader.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace orvo::core {

// Builds a GraphEvent member by member from plain JSON, for the thousands of events of a
// delta chain; the members come from an object the caller walks, since a delta entry mixes
// the event's members with its own. It reads exactly what GraphEvent::fromJson reads; a
// member it would refuse, and a member that comes twice, make the reader give up, so that
// the caller reads the bytes again the general way and gets the same answer or error.
class GraphEventPlainReader {
public:
    // Reads the value of the member `key` when it is one of an event's; false, with the value
    // left unread, for any other key.
    bool readMember(QByteArrayView key, platform::PlainJsonReader& reader);

    // The "id" read, if any.
    const std::optional<QString>& id() const { return id_; }
    // The event, or none when "start" or "end" is missing (GraphEvent::fromJson would refuse
    // the record). Gives up when "id" is missing.
    std::optional<GraphEvent> finish(platform::PlainJsonReader& reader);

private:
    bool firstTime(unsigned member, platform::PlainJsonReader& reader);

    GraphEvent event_;
    std::optional<QString> id_;
    std::uint32_t seen_ = 0;
};

} // namespace orvo::core
