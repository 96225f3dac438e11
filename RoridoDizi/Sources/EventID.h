#pragma once

#include "RoridoDizi/Hashing.h"
#include "RoridoDizi/Sources/CalendarSourceKind.h"

#include <QString>

#include <functional>

namespace orvo::core {

// An event's or reminder's identifier: the source that owns it and the source's own id.
// Parsed and printed like CalendarID; it has no stored form of its own.
struct EventID {
    CalendarSourceKind source = CalendarSourceKind::eventKit;
    QString rawValue;

    static EventID fromAppId(const QString& appId);

    QString appId() const;
    QString description() const { return appId(); }

    friend bool operator==(const EventID&, const EventID&) = default;
    std::size_t hashValue() const {
        return Hasher().combine(core::rawValue(source)).combine(this->rawValue).finalize();
    }
};

} // namespace orvo::core

template <> struct std::hash<orvo::core::EventID> {
    std::size_t operator()(const orvo::core::EventID& id) const noexcept { return id.hashValue(); }
};
