/*
 * Builds the localized Teams invite text from a join link and adds it after an event's existing
 * notes, so notes() depends on text() for the exact wording.
 */
#include "RoridoDizi/Meetings/MeetingInvite.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Meetings/LinkText.h"

namespace orvo::core {

QString MeetingInvite::text(const QUrl& joinURL) {
    // MeetingNotes::inviteBlocks repeats both wordings literally, so a change here must be matched
    // there.
    return L10n::text(QStringLiteral("Reunião do Microsoft Teams\nEntrar: "),
                      QStringLiteral("Microsoft Teams meeting\nJoin: ")) +
           absoluteString(joinURL);
}

QString MeetingInvite::notes(const std::optional<QString>& notes, const QUrl& appendingInviteFor) {
    const QString block = text(appendingInviteFor);
    if (!notes || notes->isEmpty())
        return block;
    return *notes + QStringLiteral("\n\n") + block;
}

} // namespace orvo::core
