#include "RoridoDizi/Microsoft/Delta/GraphDeltaState.h"

#include "platform/foundation/Json.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvo::core {
namespace {

// A delta file holds a whole window of events; anything far larger is not one of ours.
constexpr qsizetype maxFileSize = 128 * 1024 * 1024;

} // namespace

QByteArray GraphDeltaState::toJson() const {
    QJsonObject eventsObject;
    for (const auto& [id, event] : events)
        eventsObject.insert(id, event.toJson());
    const QJsonObject object{
        {QStringLiteral("version"), version},
        {QStringLiteral("accountKey"), accountKey},
        {QStringLiteral("window"), window.toJson()},
        {QStringLiteral("deltaLink"), deltaLink},
        {QStringLiteral("events"), eventsObject},
        {QStringLiteral("syncedAt"), syncedAt.secondsSince1970()},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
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
