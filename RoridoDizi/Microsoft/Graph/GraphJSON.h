#pragma once

#include <QJsonObject>

namespace orvo::core {

// An untyped JSON object carried into a request body (a recurrence rule). Only maps, lists,
// booleans, whole numbers and texts are written; any other value goes out as null.
struct GraphJSON {
    QJsonObject value;

    // Members in ascending order of their keys, at every level.
    QJsonObject toJson() const;

    // Deep equality; numbers compare by value.
    friend bool operator==(const GraphJSON& a, const GraphJSON& b) { return a.value == b.value; }
};

} // namespace orvo::core
