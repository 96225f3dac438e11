#pragma once

#include "RoridoDizi/Hashing.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvo::core {

// One invitee. Compared exactly: the address is neither validated nor normalised here.
struct MeetingAttendee {
    std::optional<QString> name; // none when only the address is known
    QString email;

    friend bool operator==(const MeetingAttendee&, const MeetingAttendee&) = default;
    std::size_t hashValue() const { return Hasher().combine(name).combine(email).finalize(); }
};

} // namespace orvo::core

template <> struct std::hash<orvo::core::MeetingAttendee> {
    std::size_t operator()(const orvo::core::MeetingAttendee& attendee) const noexcept {
        return attendee.hashValue();
    }
};
