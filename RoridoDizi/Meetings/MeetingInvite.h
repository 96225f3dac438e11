#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::core {

// The block that marks a Teams meeting inside an event's notes, so that the join link
// travels with the event in any calendar.
class MeetingInvite {
public:
    MeetingInvite() = delete;

    // "Microsoft Teams meeting\nJoin: <link>", in the user's language.
    static QString text(const QUrl& joinURL);
    // The notes, a blank line, then the block; the block alone for absent or empty notes.
    static QString notes(const std::optional<QString>& notes, const QUrl& appendingInviteFor);
};

} // namespace orvo::core
