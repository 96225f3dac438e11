/*
 * Describes one attendee or organizer of an event and converts an attendee's answer to a number
 * and back. Both conversions search the same table, so they stay inverse as long as each status
 * and each number appears in it once.
 */
#pragma once

#include <QString>
#include <QUrl>

#include <array>
#include <optional>
#include <utility>

namespace orvo::platform::calendarstore {

// An attendee's answer (PARTSTAT).
enum class ParticipantStatus { unknown, pending, accepted, declined, tentative, delegated, completed, inProcess };

// A status added to the enum needs a row here and a larger array size; without a row, rawValue
// gives it 0, the number of `unknown`.
inline constexpr std::array<std::pair<ParticipantStatus, int>, 8> participantStatusRawValues{{
    {ParticipantStatus::unknown, 0},
    {ParticipantStatus::pending, 1},
    {ParticipantStatus::accepted, 2},
    {ParticipantStatus::declined, 3},
    {ParticipantStatus::tentative, 4},
    {ParticipantStatus::delegated, 5},
    {ParticipantStatus::completed, 6},
    {ParticipantStatus::inProcess, 7},
}};

constexpr int rawValue(ParticipantStatus status) {
    for (const auto& [value, raw] : participantStatusRawValues)
        if (value == status)
            return raw;
    return 0;
}

// A number outside the table, such as 8 or -1, gives nullopt, while 0 gives `unknown`.
constexpr std::optional<ParticipantStatus> participantStatusFromRaw(int raw) {
    for (const auto& [value, candidate] : participantStatusRawValues)
        if (candidate == raw)
            return value;
    return std::nullopt;
}

// An attendee or the organizer of an event.
struct Participant {
    std::optional<QString> name;
    // Usually "mailto:" and the address.
    QUrl url;
    ParticipantStatus status = ParticipantStatus::unknown;
    // The address is the account's own.
    bool isCurrentUser = false;

    friend bool operator==(const Participant&, const Participant&) = default;
};

} // namespace orvo::platform::calendarstore
