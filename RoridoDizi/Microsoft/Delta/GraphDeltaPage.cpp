#include "RoridoDizi/Microsoft/Delta/GraphDeltaPage.h"

#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"

namespace orvo::core {

using platform::json::optionalMember;
using platform::json::requiredMember;

GraphDeltaItem GraphDeltaItem::fromJson(const QJsonValue& value) {
    const QJsonObject object = graphrecord::objectOf(value);
    GraphDeltaItem item{requiredMember<QString>(object, u"id"), object.contains(u"@removed"),
                        std::nullopt};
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

} // namespace orvo::core
