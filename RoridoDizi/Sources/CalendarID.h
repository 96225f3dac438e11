#pragma once

#include "RoridoDizi/Hashing.h"
#include "RoridoDizi/Sources/CalendarSourceKind.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvo::core {

// A calendar's identifier: the source that owns it and the source's own id, never prefixed.
struct CalendarID {
    CalendarSourceKind source = CalendarSourceKind::eventKit;
    QString rawValue;

    static CalendarID eventKit(const QString& rawValue) {
        return {CalendarSourceKind::eventKit, rawValue};
    }
    static CalendarID microsoft(const QString& rawValue) {
        return {CalendarSourceKind::microsoft, rawValue};
    }
    static CalendarID fromAppId(const QString& appId);

    QString appId() const;
    QString description() const { return appId(); }

    // {"source": "eventKit" | "microsoft", "rawValue": id}; both keys required, others ignored.
    QJsonObject toJson() const;
    static std::optional<CalendarID> fromJson(const QJsonObject& object);

    friend bool operator==(const CalendarID&, const CalendarID&) = default;
    std::size_t hashValue() const {
        return Hasher().combine(core::rawValue(source)).combine(this->rawValue).finalize();
    }
};

} // namespace orvo::core

template <> struct std::hash<orvo::core::CalendarID> {
    std::size_t operator()(const orvo::core::CalendarID& id) const noexcept {
        return id.hashValue();
    }
};
