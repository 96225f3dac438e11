/*
 * Builds the agenda's calendar and event models from Graph records. event() settles the times
 * first and gives up if they cannot be read; after that, missing optional fields get a fallback
 * and no longer stop the conversion. The helpers in the anonymous namespace each derive one part
 * of the model, and status() serves both the user's own answer and the attendees' answers. The
 * join link is fetched once and feeds both the notes and the URL. Nothing is kept between calls
 * but the constant palette.
 */
#include "RoridoDizi/Microsoft/Graph/MicrosoftCalendarMapper.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Microsoft/Graph/GraphDate.h"
#include "RoridoDizi/Microsoft/Graph/MicrosoftIds.h"
#include "platform/foundation/TextTrimming.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orvo::core {

using platform::Date;

namespace {

struct PaletteEntry {
    const char16_t* graphName;
    const CalendarColor* color;
};

// Entries point at the CalendarColor constants, so a colour is copied only once its name has
// matched. color() scans the table in order and compares names exactly, case included; a name that
// is not listed ends in the fallback colour.
const std::array<PaletteEntry, 9>& palette() {
    static const std::array<PaletteEntry, 9> entries = {{
        {u"lightBlue", &CalendarColor::systemBlue},
        {u"lightGreen", &CalendarColor::systemGreen},
        {u"lightOrange", &CalendarColor::systemOrange},
        {u"lightGray", &CalendarColor::systemGray},
        {u"lightYellow", &CalendarColor::systemYellow},
        {u"lightTeal", &CalendarColor::systemTeal},
        {u"lightPink", &CalendarColor::systemPink},
        {u"lightBrown", &CalendarColor::systemBrown},
        {u"lightRed", &CalendarColor::systemRed},
    }};
    return entries;
}

// No address becomes empty text, so callers can compare without unwrapping first.
QString lowered(const std::optional<QString>& address) {
    return address.value_or(QString()).toLower();
}

struct EventTimes {
    Date start;
    Date end;
};

// Both ends must parse, or the event has no times at all. An all-day event stored from 10 March
// 00:00 to 11 March 00:00 comes out as 10 March 00:00:00 to 10 March 23:59:59 in the local zone,
// whatever zone the record carries.
std::optional<EventTimes> timesOf(const GraphEvent& event, bool allDay,
                                  const platform::TimeZone& localZone) {
    // All-day events are stored at midnights; they mean the same calendar days wherever the
    // user is, so they are read in the local zone, not the zone Graph named.
    const auto read = [&](const GraphDateTimeZone& value) {
        // Only the zone is replaced; the date text stays as Graph sent it, so midnight remains
        // midnight and the event cannot slide to a neighbouring day.
        return allDay ? GraphDate::parse({value.dateTime, localZone.identifier()})
                      : GraphDate::parse(value);
    };
    auto start = read(event.start);
    auto end = read(event.end);
    if (!start || !end)
        return std::nullopt;
    // The stored end is the midnight after the last day. Taking off one second keeps the event
    // from touching the following day.
    if (allDay)
        *end = end->addingSeconds(-1);
    // Reversed times are exchanged, not rejected, so the model's start is never after its end.
    // This has to follow the all-day adjustment, which moves the end.
    if (*end < *start)
        std::swap(*start, *end);
    return EventTimes{*start, *end};
}

// Holds the organiser's address already lowered, so that it is not converted again for each
// attendee. With no address nothing matches, which keeps attendees who lack an address from being
// taken for the organiser.
struct OrganizerMatch {
    std::optional<QString> loweredAddress; // none when the event names no organiser address

    bool matches(const std::optional<QString>& address) const {
        return loweredAddress && lowered(address) == *loweredAddress;
    }
};

// An event without attendees gives an empty list even when Graph names an organiser, so a personal
// entry does not show its owner as a lone participant. Otherwise attendees keep Graph's order, and
// the organiser is appended last if none of them matched.
std::vector<Participant> participantsOf(const GraphEvent& event, const QString& accountEmail) {
    const std::vector<GraphAttendee> attendees =
        event.attendees.value_or(std::vector<GraphAttendee>{});
    if (attendees.empty())
        return {};
    const bool userOrganizes = event.isOrganizer.value_or(false);
    const QString account = accountEmail.toLower();
    OrganizerMatch organizer;
    if (event.organizer && event.organizer->emailAddress.address)
        organizer.loweredAddress = event.organizer->emailAddress.address->toLower();

    std::vector<Participant> participants;
    // The extra place is for the organiser who may be appended after the loop.
    participants.reserve(attendees.size() + 1);
    for (const GraphAttendee& attendee : attendees) {
        const GraphEmailAddress& email = attendee.emailAddress;
        const bool isOrganizer = organizer.matches(email.address);
        Participant participant;
        // The address stands in for a missing name; with neither, the name is empty text.
        participant.name = email.name.value_or(email.address.value_or(QString()));
        participant.status = MicrosoftCalendarMapper::status(
            attendee.status ? attendee.status->response : std::nullopt);
        participant.isOrganizer = isOrganizer;
        // The second test covers an organiser address that differs from the account's, such as an
        // alias: when Graph says the user organises the event, the organiser's entry is the user
        // whatever its address.
        participant.isCurrentUser =
            lowered(email.address) == account || (userOrganizes && isOrganizer);
        if (email.address && !email.address->isEmpty())
            participant.email = email.address;
        participants.push_back(std::move(participant));
    }

    const bool organizerListed = std::any_of(participants.begin(), participants.end(),
                                             [](const Participant& p) { return p.isOrganizer; });
    // When the organiser has no address, no attendee can match, so the organiser is added here by
    // name. No answer is read for this entry; organising counts as accepting.
    if (event.organizer && !organizerListed) {
        const GraphEmailAddress& email = event.organizer->emailAddress;
        Participant participant;
        participant.name = email.name.value_or(email.address.value_or(QString()));
        participant.status = EventStatus::accepted;
        participant.isOrganizer = true;
        participant.isCurrentUser =
            userOrganizes || (email.address && email.address->toLower() == account);
        participant.email = email.address;
        participants.push_back(std::move(participant));
    }
    return participants;
}

// Combines the trimmed preview and the join link without showing the link twice. "Agenda" plus a
// link gives "Agenda", a blank line and the link; a preview that already contains the link is
// returned alone. Without a link, no preview stays none, while a blank preview becomes empty text.
std::optional<QString> notesOf(const GraphEvent& event, const std::optional<QString>& link) {
    const std::optional<QString> preview =
        event.bodyPreview
            ? std::optional(platform::trimmingWhitespaceAndNewlines(*event.bodyPreview))
            : std::nullopt;
    if (!link || (preview && preview->contains(*link)))
        return preview;
    QStringList parts;
    if (preview && !preview->isEmpty())
        parts.append(*preview);
    if (!link->isEmpty())
        parts.append(*link);
    return parts.join(QStringLiteral("\n\n"));
}

// Offsets are seconds relative to the start, negative for before it. A reminder of 10 minutes
// gives -600; one that is on but has no minutes counts as 15 and gives -900. A missing on/off flag
// means no alert.
std::vector<double> alertOffsetsOf(const GraphEvent& event) {
    if (!event.isReminderOn.value_or(false))
        return {};
    const auto minutes = static_cast<double>(event.reminderMinutesBeforeStart.value_or(15));
    return {-minutes * 60.0};
}

} // namespace

CalendarModel MicrosoftCalendarMapper::calendar(const GraphCalendar& calendar,
                                                const QString& accountEmail) {
    CalendarModel model;
    model.id = MicrosoftIds::wrap(calendar.id);
    model.account = CalendarAccount{accountTitle(), accountEmail};
    model.title = calendar.name;
    model.colorValue = color(calendar);
    model.isSubscribed = false;
    // Graph's silence about editing is read as permission, so only an explicit false makes the
    // calendar read-only.
    model.allowsContentModifications = calendar.canEdit.value_or(true);
    return model;
}

CalendarColor MicrosoftCalendarMapper::color(const GraphCalendar& calendar) {
    if (calendar.hexColor) {
        if (auto color = CalendarColor::fromHex(*calendar.hexColor))
            return *color;
    }
    if (calendar.color) {
        for (const PaletteEntry& entry : palette()) {
            if (*calendar.color == QStringView(entry.graphName))
                return *entry.color;
        }
    }
    return CalendarColor::fallback;
}

// Texts are matched exactly, case included. "organizer" counts as accepted because it is an answer
// state of its own in Graph, given to the person who sent the invitation.
EventStatus MicrosoftCalendarMapper::status(const std::optional<QString>& response) {
    if (!response)
        return EventStatus::unknown;
    if (*response == u"accepted" || *response == u"organizer")
        return EventStatus::accepted;
    if (*response == u"tentativelyAccepted")
        return EventStatus::maybe;
    if (*response == u"declined")
        return EventStatus::declined;
    if (*response == u"notResponded")
        return EventStatus::pending;
    return EventStatus::unknown;
}

std::optional<EventModel> MicrosoftCalendarMapper::event(const GraphEvent& event,
                                                         const CalendarModel& calendar,
                                                         const QString& accountEmail,
                                                         const platform::TimeZone& localZone) {
    const bool allDay = event.isAllDay.value_or(false);
    const auto times = timesOf(event, allDay, localZone);
    if (!times)
        return std::nullopt;

    const std::optional<QString> link = event.joinURLText();
    // An organiser does not answer their own invitation, so the flag wins over whatever
    // responseStatus holds.
    const EventStatus ownAnswer =
        event.isOrganizer.value_or(false)
            ? EventStatus::accepted
            : status(event.responseStatus ? event.responseStatus->response : std::nullopt);
    const bool hasSubject = event.subject && !event.subject->isEmpty();
    // Only a concrete date of a series counts, whether regular or changed; other type texts, or
    // none, leave the recurrence flag false.
    const bool isSeriesMember =
        event.type && (*event.type == u"occurrence" || *event.type == u"exception");

    EventModel model;
    model.id = MicrosoftIds::wrap(event.id);
    // The fallback is Graph's bare id, without the prefix that model.id carries.
    model.externalId = event.iCalUId.value_or(event.id);
    model.start = times->start;
    model.end = times->end;
    model.title = hasSubject
                      ? *event.subject
                      : L10n::text(QStringLiteral("(sem título)"), QStringLiteral("(no title)"));
    if (event.location && event.location->displayName && !event.location->displayName->isEmpty())
        model.location = event.location->displayName;
    model.notes = notesOf(event, link);
    // Strict mode turns a malformed link into an invalid QUrl instead of repairing it; its text
    // can still be read in the notes.
    if (link)
        model.url = QUrl(*link, QUrl::StrictMode);
    model.isAllDay = allDay;
    model.type = EventType::event(ownAnswer);
    model.calendar = calendar;
    model.participants = participantsOf(event, accountEmail);
    model.hasRecurrenceRules = isSeriesMember;
    if (event.importance && *event.importance == u"high")
        model.priority = Priority::high;
    model.tags = event.categories.value_or(QStringList());
    model.alertOffsets = alertOffsetsOf(event);
    model.availability = eventAvailabilityFromGraphShowAs(event.showAs);
    return model;
}

} // namespace orvo::core
