#pragma once

#include "RoridoDizi/Events/EventDeletionScope.h"
#include "RoridoDizi/Events/EventModel.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

namespace orvo::app {

// What the agenda window's details card shows of an event, decided once when the card is
// made: which parts appear and their texts. The card's widgets only lay these out.
struct EventDetailCardContent {
    static constexpr std::size_t listedParticipants = 10;

    QString title;
    QString calendarLine;  // "Work · iCloud"
    QString place;         // empty: no place row
    std::optional<QUrl> link;
    QString joinTitle;
    bool showsAnswers = false;
    std::optional<core::EventStatus> answer;  // the user's own answer, for the marked button
    bool showsParticipants = false;
    std::vector<core::Participant> participants;  // the first ten
    QString moreParticipants;                      // "and 2 more"; empty when none
    // The photo permission button, when some participant has an address to look up.
    bool showsPhotosPermission = false;
    // Avatars of a Microsoft calendar's participants may fetch photos from the account;
    // elsewhere the avatar decides.
    std::optional<bool> allowsRemotePhoto;
    QString notes;                                 // empty: no notes
    bool showsActions = false;
    bool showsEdit = false;

    // The delete confirmation.
    QString deleteTitle;
    std::vector<std::pair<QString, core::EventDeletionScope>> deleteChoices;
    QString deleteMessage;  // empty: none

    static EventDetailCardContent of(const core::EventModel& event);
    // The notes without the meeting link and without the meeting block below a line of
    // sixteen underscores; empty when nothing is left.
    static QString cleanNotes(const std::optional<QString>& notes, const std::optional<QUrl>& link);
};

} // namespace orvo::app
