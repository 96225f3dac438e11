#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace orvo::platform {
class JsonWriter;
}

namespace orvo::core {

// A local date and time with the name of its zone, as Graph writes them. The text is kept as
// read: a malformed date-time never makes a record unreadable (GraphDate reads it).
struct GraphDateTimeZone {
    QString dateTime;
    QString timeZone;

    static GraphDateTimeZone fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    // The same members as toJson, straight as bytes.
    void write(platform::JsonWriter& writer) const;

    friend bool operator==(const GraphDateTimeZone&, const GraphDateTimeZone&) = default;
};

} // namespace orvo::core
