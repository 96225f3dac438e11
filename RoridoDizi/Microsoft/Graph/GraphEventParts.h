#pragma once

// The parts a Graph event is made of: body, place, people and their answers, and the
// online-meeting link. Each reads strictly and writes only what it holds.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace orvo::platform {
class JsonWriter;
}

namespace orvo::core {

struct GraphItemBody {
    std::optional<QString> contentType; // "text" or "html"
    std::optional<QString> content;

    static GraphItemBody fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    // The same members as toJson, straight as bytes.
    void write(platform::JsonWriter& writer) const;
    friend bool operator==(const GraphItemBody&, const GraphItemBody&) = default;
};

struct GraphLocation {
    std::optional<QString> displayName;

    static GraphLocation fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    void write(platform::JsonWriter& writer) const;
    friend bool operator==(const GraphLocation&, const GraphLocation&) = default;
};

struct GraphEmailAddress {
    std::optional<QString> name;
    std::optional<QString> address;

    static GraphEmailAddress fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    void write(platform::JsonWriter& writer) const;
    friend bool operator==(const GraphEmailAddress&, const GraphEmailAddress&) = default;
};

// The organiser of an event.
struct GraphRecipient {
    GraphEmailAddress emailAddress;

    static GraphRecipient fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    void write(platform::JsonWriter& writer) const;
    friend bool operator==(const GraphRecipient&, const GraphRecipient&) = default;
};

struct GraphResponseStatus {
    std::optional<QString> response; // "accepted", "declined", "notResponded", …

    static GraphResponseStatus fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    void write(platform::JsonWriter& writer) const;
    friend bool operator==(const GraphResponseStatus&, const GraphResponseStatus&) = default;
};

struct GraphAttendee {
    GraphEmailAddress emailAddress;
    std::optional<GraphResponseStatus> status;
    std::optional<QString> type; // "required", "optional", "resource"

    static GraphAttendee fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    void write(platform::JsonWriter& writer) const;
    friend bool operator==(const GraphAttendee&, const GraphAttendee&) = default;
};

struct GraphOnlineMeetingInfo {
    std::optional<QString> joinUrl;

    static GraphOnlineMeetingInfo fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    void write(platform::JsonWriter& writer) const;
    friend bool operator==(const GraphOnlineMeetingInfo&, const GraphOnlineMeetingInfo&) = default;
};

} // namespace orvo::core
