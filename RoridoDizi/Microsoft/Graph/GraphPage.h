#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphRecordSupport.h"

#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace orvo::core {

// One page of a Graph collection. Every item must read: one unreadable item fails the page.
template <typename Item> struct GraphPage {
    std::vector<Item> value;
    std::optional<QString> nextLink; // "@odata.nextLink": the next page's absolute address

    static GraphPage fromJson(const QJsonValue& json) {
        const QJsonObject object = graphrecord::objectOf(json, u"page");
        return {graphrecord::recordsOf<Item>(
                    platform::json::requiredMember<QJsonArray>(object, u"value"), u"value"),
                platform::json::optionalMember<QString>(object, u"@odata.nextLink")};
    }
};

} // namespace orvo::core
