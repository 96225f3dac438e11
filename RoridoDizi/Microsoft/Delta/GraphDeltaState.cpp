#include "RoridoDizi/Microsoft/Delta/GraphDeltaState.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/JsonWriter.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvo::core {
namespace {

// A delta file holds a whole window of events; anything far larger is not one of ours.
constexpr qsizetype maxFileSize = 128 * 1024 * 1024;

// Room for a typical stored event, so that the buffer grows seldom.
qsizetype expectedFileSize(std::size_t eventCount) {
    return static_cast<qsizetype>(eventCount) * 1'536 + 1'024;
}

} // namespace

QByteArray GraphDeltaState::toJson() const {
    // Written member by member in ascending key order, the bytes a QJsonDocument of the same
    // object gives; the map's order of ids is that order too.
    platform::JsonWriter writer(expectedFileSize(events.size()));
    writer.beginObject();
    writer.key(u"accountKey");
    writer.value(accountKey);
    writer.key(u"deltaLink");
    writer.value(deltaLink);
    writer.key(u"events");
    writer.beginObject();
    for (const auto& [id, event] : events) {
        writer.key(id);
        event.write(writer);
    }
    writer.endObject();
    writer.key(u"syncedAt");
    writer.value(syncedAt.secondsSince1970());
    writer.key(u"version");
    writer.value(qint64(version));
    writer.key(u"window");
    window.write(writer);
    writer.endObject();
    return writer.take();
}

GraphDeltaState GraphDeltaState::fromJson(const QByteArray& bytes) {
    using platform::json::requiredMember;
    const QJsonObject object = platform::json::parseObject(bytes, maxFileSize);
    GraphDeltaState state;
    state.version = requiredMember<int>(object, u"version");
    state.accountKey = requiredMember<QString>(object, u"accountKey");
    state.window = GraphSyncWindow::fromJson(object.value(u"window"));
    state.deltaLink = requiredMember<QString>(object, u"deltaLink");
    const QJsonObject eventsObject = requiredMember<QJsonObject>(object, u"events");
    for (auto member = eventsObject.begin(); member != eventsObject.end(); ++member)
        state.events.emplace(member.key(), GraphEvent::fromJson(member.value()));
    state.syncedAt =
        platform::Date::fromSecondsSince1970(requiredMember<double>(object, u"syncedAt"));
    return state;
}

} // namespace orvo::core
