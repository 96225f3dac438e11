#pragma once

#include "RoridoDizi/Events/EventStatus.h"
#include "RoridoDizi/Hashing.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvo::core {

// An attendee of an event as its source lists it.
struct Participant {
    QString name;
    EventStatus status = EventStatus::unknown;
    bool isOrganizer = false;
    bool isCurrentUser = false; // the signed-in user of the source
    std::optional<QString> email;

    friend bool operator==(const Participant&, const Participant&) = default;
    std::size_t hashValue() const {
        return Hasher()
            .combine(name)
            .combine(status)
            .combine(isOrganizer)
            .combine(isCurrentUser)
            .combine(email)
            .finalize();
    }
};

} // namespace orvo::core

template <> struct std::hash<orvo::core::Participant> {
    std::size_t operator()(const orvo::core::Participant& participant) const noexcept {
        return participant.hashValue();
    }
};
