#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace orvo::core {

// The answer to the creation of a stand-alone online meeting.
struct GraphOnlineMeeting {
    std::optional<QString> joinWebUrl;

    static GraphOnlineMeeting fromJson(const QJsonValue& value);
};

// The body that asks for a stand-alone online meeting; times as ISO 8601 texts in UTC.
struct GraphNewOnlineMeeting {
    QString subject;
    QString startDateTime;
    QString endDateTime;

    QJsonObject toJson() const;
};

} // namespace orvo::core
