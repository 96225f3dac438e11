/*
 * Picks the route an invitation takes and builds the texts that go with it. The route depends on
 * the invitees first, then on the kind of calendar, then on the user's preference, and the note is
 * chosen from the stored route alone. The mail's subject and body are built from the draft,
 * sharing one date line in the draft's zone. Notes and notices use the interface's language, while
 * the mail follows the locale passed in, so the two can differ. Nothing here sends or saves
 * anything.
 */
#include "RoridoDizi/Meetings/InviteDelivery.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Meetings/EventSharing.h"
#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Meetings/MeetingInstructionParser.h"
#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "RoridoDizi/TextHelpers.h"

#include <QStringList>

namespace orvo::core {

namespace {

// Portuguese locales get the first text and every other locale the English one.
QString inLanguageOf(const platform::Locale& locale, const QString& pt, const QString& en) {
    return EventRecurrence::isPortuguese(locale) ? pt : en;
}

bool isExactlyOneAddress(const QString& text) {
    const QStringList found = MeetingInstructionParser::emails(text);
    return !found.isEmpty() && found.front().size() == text.size();
}

// The calendar is moved to the draft's zone, so the times read as they do where the event is set,
// whatever zone the caller's calendar has.
QString dateLine(const MeetingDraft& draft, const platform::Calendar& calendar,
                 const platform::Locale& locale, bool showsZone) {
    return EventSharing::when(draft.start, draft.end, draft.isAllDay,
                              calendar.withTimeZone(draft.timeZone), locale, showsZone, true);
}

} // namespace

// The order matters: without attendees even a Microsoft calendar gives none, and for a Microsoft
// calendar with attendees the Outlook preference is ignored.
InviteDelivery InviteDelivery::route(CalendarSourceKind calendarSource, bool hasAttendees,
                                     bool prefersOutlookWeb) {
    if (!hasAttendees)
        return none;
    if (calendarSource == CalendarSourceKind::microsoft)
        return microsoft365;
    return prefersOutlookWeb ? outlookWeb : emailInvite;
}

std::optional<QString> InviteDelivery::note() const {
    // There is no default case, so a compiler that checks enum switches can point out a route
    // added without a note.
    switch (route_) {
    case microsoft365:
        return L10n::text(
            QStringLiteral("Com a conta do Microsoft 365 conectada, o Exchange manda os convites "
                           "e as respostas aparecem no evento. Sem Teams, se você não ligar."),
            QStringLiteral("With your Microsoft 365 account connected, Exchange sends the "
                           "invitations and replies show up on the event. No Teams unless you "
                           "turn it on."));
    case emailInvite:
        return L10n::text(
            QStringLiteral("Ao adicionar, abre um e-mail pronto com o convite (.ics). Nesta "
                           "agenda, os convidados recebem o convite por e-mail, e as respostas "
                           "chegam no seu e-mail, não no app."),
            QStringLiteral("When you add it, an email opens with the invitation (.ics). In this "
                           "calendar, invitees get the invite by email, and replies arrive in "
                           "your email, not in the app."));
    case outlookWeb:
        return L10n::text(
            QStringLiteral("Abre o Outlook já preenchido para você enviar, sem forçar o Teams. "
                           "Ligue Reunião do Teams só quando quiser o link."),
            QStringLiteral("Opens Outlook filled in for you to send, without forcing Teams. Turn "
                           "on Teams meeting only when you want the link."));
    case none:
        break;
    }
    return std::nullopt;
}

QString InviteDelivery::cancelledEmailNotice() {
    return L10n::text(QStringLiteral("O evento foi salvo, mas o convite não foi enviado."),
                      QStringLiteral("The event was saved, but the invitation wasn't sent."));
}

std::optional<QString> InviteDelivery::organizerEmail(const CalendarModel& calendar,
                                                      const std::optional<QString>& fallback) {
    const std::optional<QString> candidates[] = {calendar.account.email, calendar.account.title,
                                                 fallback};
    for (const std::optional<QString>& candidate : candidates) {
        if (!candidate)
            continue;
        const QString text = trimmed(*candidate);
        if (isExactlyOneAddress(text))
            return text;
    }
    return std::nullopt;
}

// The zone is left out here and shown in the body's date line instead. Only the first word and the
// date depend on the locale; the title goes in as written.
QString InviteDelivery::emailSubject(const MeetingDraft& draft, const platform::Calendar& calendar,
                                     const platform::Locale& locale) {
    return inLanguageOf(locale, QStringLiteral("Convite"), QStringLiteral("Invitation")) +
           QStringLiteral(": ") + draft.title + QStringLiteral(" · ") +
           dateLine(draft, calendar, locale, false);
}

// Each optional part brings its own lines, so a missing one leaves no gap. A draft titled "Budget"
// with only the notes "Bring laptop", asking for a reply, gives the title, the date line, a blank
// line, the notes, a blank line and the footer.
QString InviteDelivery::emailBody(const MeetingDraft& draft, bool requestsReply,
                                  const platform::Calendar& calendar,
                                  const platform::Locale& locale) {
    QStringList lines = {draft.title, dateLine(draft, calendar, locale, true)};
    if (!isNilOrEmpty(draft.location))
        lines += *draft.location;
    if (draft.recurrence) {
        // The summary gets the same zone as the date line, so a start near midnight falls on the
        // same day in both.
        lines +=
            draft.recurrence->summary(draft.start, calendar.withTimeZone(draft.timeZone), locale);
    }
    // The empty string becomes a blank line once joined, setting the notes apart from the event's
    // details.
    if (!isNilOrEmpty(draft.notes))
        lines += {QString(), *draft.notes};
    if (!requestsReply) {
        lines += {QString(),
                  inLanguageOf(locale,
                               QStringLiteral("Abra o arquivo anexo (.ics) para adicionar o "
                                              "evento ao seu calendário."),
                               QStringLiteral("Open the attached file (.ics) to add the event to "
                                              "your calendar."))};
    }
    lines += {QString(), inLanguageOf(locale, QStringLiteral("Enviado pelo Orvo Calendar."),
                                      QStringLiteral("Sent with Orvo Calendar."))};
    return lines.join(u'\n');
}

} // namespace orvo::core
