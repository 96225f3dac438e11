/*
 * Derives every value the details card shows from one event model, without touching a widget. The
 * steps in `of` depend on their order: the meeting link has to be found first, because it picks
 * the join title and is then cut out of the notes. Whether the calendar is writable and whether
 * the user organises the event are the two facts that gate the answer buttons, the actions and the
 * cancellation message.
 */
#include "Tivani/Agenda/EventDetailCardContent.h"

#include "Tivani/EventDetails/MeetingLink.h"

#include "RoridoDizi/Events/EventEditing.h"
#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Meetings/MeetingService.h"
#include "RoridoDizi/Microsoft/Graph/MicrosoftIds.h"

#include <algorithm>

namespace orvo::app {
namespace {

using core::L10n;

// One participant must carry both flags; an organiser and a current user in separate entries do
// not count. An event without participants gives false.
bool organisedByUser(const core::EventModel& event) {
    return std::any_of(event.participants.begin(), event.participants.end(),
                       [](const core::Participant& p) { return p.isOrganizer && p.isCurrentUser; });
}

} // namespace

QString EventDetailCardContent::cleanNotes(const std::optional<QString>& notes,
                                           const std::optional<QUrl>& link) {
    if (!notes)
        return {};
    QString text = notes->trimmed();
    if (text.isEmpty())
        return {};
    // Removes every occurrence of the link, but only where the notes spell it exactly in its fully
    // encoded form.
    if (link)
        text.remove(link->toString(QUrl::FullyEncoded), Qt::CaseSensitive);
    // Finds the first run of sixteen, so a longer line is cut at its start too. "Bring slides", a
    // line of underscores and "Join here" leave just "Bring slides"; a rule at position 0 leaves
    // nothing.
    const qsizetype rule = text.indexOf(QString(16, u'_'));
    if (rule >= 0)
        text.truncate(rule);
    // The second trim takes the blank lines that the removed link or block left behind.
    return text.trimmed();
}

EventDetailCardContent EventDetailCardContent::of(const core::EventModel& event) {
    EventDetailCardContent content;
    content.title = event.title;
    content.calendarLine = event.calendar.title;
    // An account without a title adds no separator, so the line never ends in a dangling dot.
    if (!event.calendar.account.title.isEmpty())
        content.calendarLine += QStringLiteral(" \u00B7 ") + event.calendar.account.title;
    // A location that is a web address is not a place to go to, so it gets no place row.
    if (event.location && !event.location->isEmpty() &&
        !event.location->startsWith(QStringLiteral("http")))
        content.place = *event.location;
    content.link = MeetingLink::url(event);
    if (content.link) {
        content.joinTitle =
            core::MeetingService::name(*content.link) == QStringLiteral("Teams")
                ? L10n::text(QStringLiteral("Entrar no Teams"), QStringLiteral("Join Teams"))
                : L10n::text(QStringLiteral("Entrar na reunião"), QStringLiteral("Join meeting"));
    }
    const bool writable = event.calendar.allowsContentModifications;
    // The organiser of a meeting has no invitation to answer, and a read-only calendar could not
    // store one.
    content.showsAnswers = event.isMeeting() && !organisedByUser(event) && writable;
    content.answer = event.type.eventStatus();
    content.showsParticipants = event.isMeeting();
    // Clamping keeps the end iterator inside the list: 3 participants copy 3, 14 copy 10.
    const auto listed = std::min(listedParticipants, event.participants.size());
    content.participants.assign(event.participants.begin(),
                                event.participants.begin() + static_cast<std::ptrdiff_t>(listed));
    // The sizes are unsigned, so the subtraction is only valid behind this check. With 14
    // participants the text says "and 4 more".
    if (event.participants.size() > listedParticipants) {
        const auto more = QString::number(event.participants.size() - listedParticipants);
        content.moreParticipants =
            L10n::text(QStringLiteral("e mais ") + more,
                       QStringLiteral("and ") + more + QStringLiteral(" more"));
    }
    content.showsPhotosPermission =
        std::any_of(event.participants.begin(), event.participants.end(),
                    [](const core::Participant& p) { return p.email && !p.email->isEmpty(); });
    if (core::MicrosoftIds::isMicrosoft(event.calendar.id))
        content.allowsRemotePhoto = true;
    content.notes = cleanNotes(event.notes, content.link);
    content.showsActions = writable;
    // Editing implies a writable calendar, so the Edit button never appears without the other
    // actions.
    content.showsEdit = writable && core::EventEditing::canEdit(event);

    content.deleteTitle = L10n::text(QStringLiteral("Apagar"), QStringLiteral("Delete")) +
                          QStringLiteral(" \"") + event.title + QStringLiteral("\"?");
    // Only a recurring event needs a choice of scope; any other gets a single button that deletes
    // just itself.
    if (event.hasRecurrenceRules) {
        content.deleteChoices = {
            {L10n::text(QStringLiteral("Só este"), QStringLiteral("This event only")),
             core::EventDeletionScope::thisEvent},
            {L10n::text(QStringLiteral("Este e os próximos"),
                        QStringLiteral("This and future events")),
             core::EventDeletionScope::futureEvents}};
    } else {
        content.deleteChoices = {{L10n::text(QStringLiteral("Apagar"), QStringLiteral("Delete")),
                                  core::EventDeletionScope::thisEvent}};
    }
    // Only the Microsoft source sends cancellations to invitees when an event is deleted.
    if (event.isMeeting() && organisedByUser(event) &&
        core::MicrosoftIds::isMicrosoft(event.calendar.id))
        content.deleteMessage = L10n::text(QStringLiteral("Os convidados recebem o cancelamento."),
                                           QStringLiteral("Invitees will receive a cancellation."));
    return content;
}

} // namespace orvo::app
