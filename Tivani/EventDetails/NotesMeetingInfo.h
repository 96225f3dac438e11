#pragma once

#include <QString>

#include <optional>

namespace orvo::app {

// Invitations carry their dial-in and joining instructions between two copies of a fixed
// separator line; the details show them apart from the notes proper.
struct NotesMeetingInfo {
    std::optional<QString> notes;
    std::optional<QString> meetingInfo;

    static const QString& separator();

    // Only the first pair of separators counts; notes without a whole pair come back as they
    // are. Notes made only of a block become empty, not absent.
    static NotesMeetingInfo parse(const std::optional<QString>& notes);

    friend bool operator==(const NotesMeetingInfo&, const NotesMeetingInfo&) = default;
};

} // namespace orvo::app
