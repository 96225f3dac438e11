#pragma once

#include "platform/foundation/TextRange.h"

#include <QString>

#include <optional>
#include <span>

namespace orvo::core {

// The invitee being typed at the end of a title such as "Reunião com Rita, Pau": the words
// after "com" or "with" and after the invitees already completed, to look up, with their
// stretch of the title so that the chosen attendee can replace them.
struct PendingAttendeeQuery {
    // The largest number of words a query may have.
    static constexpr int maxWords = 3;

    QString text;              // trimmed of blanks and tabs
    platform::TextRange range; // UTF-16 units of the title, before trimming

    // None when nothing is being typed: no "com"/"with", nothing after it, an address in
    // progress, more than three words, a number, or a stretch another part of the title has
    // claimed (`excluding`).
    static std::optional<PendingAttendeeQuery> find(const QString& title,
                                                    std::span<const platform::TextRange> excluding);

    friend bool operator==(const PendingAttendeeQuery&, const PendingAttendeeQuery&) = default;
};

} // namespace orvo::core
