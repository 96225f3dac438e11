#pragma once

#include "platform/foundation/TextRange.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvo::core {

// What a typed title asks of a meeting besides its time: a Teams meeting, invitees'
// addresses, a place and people's names, with the stretches of the typed title they took.
// Ranges are UTF-16 ranges of the title as typed, not of the cleaned title.
struct MeetingInstructions {
    // The title without Teams phrases, addresses (with their connectors), a dangling
    // connector word and the place phrase; names stay in it.
    QString cleanedTitle;
    bool isTeams = false;
    // In order of first appearance, each once whatever its case, as first written.
    QStringList emails;
    std::vector<platform::TextRange> teamsRanges;
    // Every address found, its connector included, repeats included.
    std::vector<platform::TextRange> emailRanges;
    std::optional<QString> location;
    // At most one: the preposition and the place.
    std::vector<platform::TextRange> locationRanges;
    // Capitalised names after "com" or "with", each once.
    QStringList names;

    static const MeetingInstructions& none();

    friend bool operator==(const MeetingInstructions&, const MeetingInstructions&) = default;
};

} // namespace orvo::core
