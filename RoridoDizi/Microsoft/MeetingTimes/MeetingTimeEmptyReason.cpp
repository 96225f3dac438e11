/*
 * Reads Graph's reason for finding no meeting times and words it for the user in Portuguese or
 * English. Reading and wording meet only in the enum, so a new reason needs a case in both
 * functions; until then its text reads as unknown and gets the general message.
 */
#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeEmptyReason.h"

#include "RoridoDizi/L10n.h"

namespace orvo::core {

using namespace Qt::StringLiterals;

MeetingTimeEmptyReason meetingTimeEmptyReasonFromGraph(const std::optional<QString>& text) {
    if (!text)
        return MeetingTimeEmptyReason::unknown;
    // Graph tells apart invitees who are busy and those whose state may be unknown; the user gets
    // the same message for both.
    if (*text == u"attendeesUnavailable" || *text == u"attendeesUnavailableOrUnknown")
        return MeetingTimeEmptyReason::attendeesUnavailable;
    if (*text == u"organizerUnavailable")
        return MeetingTimeEmptyReason::organizerUnavailable;
    if (*text == u"locationsUnavailable")
        return MeetingTimeEmptyReason::locationsUnavailable;
    return MeetingTimeEmptyReason::unknown;
}

QString message(MeetingTimeEmptyReason reason) {
    switch (reason) {
    case MeetingTimeEmptyReason::attendeesUnavailable:
        return L10n::text(
            u"Os convidados não têm horário livre em comum nos próximos dias úteis."_s,
            u"Invitees have no free time in common in the next business days."_s);
    case MeetingTimeEmptyReason::organizerUnavailable:
        return L10n::text(u"Você não tem horário livre nos próximos dias úteis."_s,
                          u"You have no free time in the next business days."_s);
    case MeetingTimeEmptyReason::locationsUnavailable:
        return L10n::text(u"Nenhuma sala livre nesse período."_s,
                          u"No rooms available in this period."_s);
    // Leaves the switch for the general message below, which also covers a value outside the
    // enumerators, so the text is never empty for want of a case.
    case MeetingTimeEmptyReason::unknown:
        break;
    }
    return L10n::text(u"Nenhum horário encontrado nos próximos dias úteis."_s,
                      u"No times found in the next business days."_s);
}

} // namespace orvo::core
