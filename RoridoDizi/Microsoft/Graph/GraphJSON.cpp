/*
 * Copies a JSON tree into the reduced form that goes into a request body. toJson hands the root to
 * writtenObject, which passes each member to writtenValue; that one calls back for nested objects
 * and itself for array elements, down to the leaves. A value that cannot be written keeps its key
 * or its place in the array and becomes null.
 */
#include "RoridoDizi/Microsoft/Graph/GraphJSON.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace orvo::core {
namespace {

QJsonObject writtenObject(const QJsonObject& object);

bool isWholeInteger(double number) {
    // 2^63 itself does not fit a qint64, so the upper bound is exclusive.
    return std::isfinite(number) && std::trunc(number) == number &&
           number >= static_cast<double>(std::numeric_limits<qint64>::min()) &&
           number < static_cast<double>(std::numeric_limits<qint64>::max());
}

QJsonValue writtenValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Object:
        return writtenObject(value.toObject());
    case QJsonValue::Array: {
        QJsonArray array;
        for (const QJsonValue& element : value.toArray())
            array.append(writtenValue(element));
        return array;
    }
    case QJsonValue::Bool:
    case QJsonValue::String:
        return value;
    case QJsonValue::Double:
        // A whole number such as 5.0 goes out as the integer 5; 2.5 becomes null, which is what a
        // default QJsonValue holds.
        return isWholeInteger(value.toDouble()) ? QJsonValue(value.toInteger()) : QJsonValue();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

// QJsonObject keeps its keys sorted, so the written order is the keys' ascending order.
QJsonObject writtenObject(const QJsonObject& object) {
    QJsonObject written;
    for (auto member = object.begin(); member != object.end(); ++member)
        written.insert(member.key(), writtenValue(member.value()));
    return written;
}

} // namespace

QJsonObject GraphJSON::toJson() const {
    return writtenObject(value);
}

} // namespace orvo::core
