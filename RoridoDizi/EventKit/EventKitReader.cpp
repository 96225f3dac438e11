// The reading half of the local source: the store's calendars, events and reminders mapped
// into the agenda's values.
#include "RoridoDizi/EventKit/EventKitReader.h"

#include "RoridoDizi/EventKit/StoreCalendarColor.h"
#include "RoridoDizi/Events/DateRange.h"
#include "RoridoDizi/Meetings/ParticipantEmail.h"
#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "platform/calendarstore/RecurrenceRuleText.h"

#include <QSet>

#include <set>
#include <unordered_map>

namespace orvo::core {

using platform::Calendar;
using platform::Date;
using platform::TimeZone;
using platform::calendarstore::Account;
using platform::calendarstore::AccountType;
using platform::calendarstore::AlarmProximity;
using platform::calendarstore::AuthorizationStatus;
using platform::calendarstore::EntityType;
using platform::calendarstore::ParticipantStatus;
using platform::calendarstore::StoreCalendar;
namespace store = platform::calendarstore;

namespace {

// The provider's calendar as it was when the copy was made, so that work on another thread
// never calls into the application's provider.
class CalendarSnapshot final : public DateProviding {
public:
    CalendarSnapshot(Calendar calendar, Date now) : calendar_(std::move(calendar)), now_(now) {}
    Calendar calendar() const override { return calendar_; }
    Date now() const override { return now_; }

private:
    Calendar calendar_;
    Date now_;
};

// Used for the user's own answer in eventModel and for each person in participants. States that
// are no answer to an invitation, such as delegated or completed, come out as unknown. There is no
// default label, so a compiler that checks enum switches can point out a state added later.
EventStatus eventStatus(ParticipantStatus status) {
    switch (status) {
    case ParticipantStatus::pending:
        return EventStatus::pending;
    case ParticipantStatus::accepted:
        return EventStatus::accepted;
    case ParticipantStatus::declined:
        return EventStatus::declined;
    case ParticipantStatus::tentative:
        return EventStatus::maybe;
    case ParticipantStatus::unknown:
    case ParticipantStatus::delegated:
    case ParticipantStatus::completed:
    case ParticipantStatus::inProcess:
        break;
    }
    return EventStatus::unknown;
}

// The store's number falls into three bands: 4 still gives high, 5 alone is medium, and 6 already
// gives low. Zero, a negative number or 10 gives no priority.
std::optional<Priority> priority(int value) {
    if (value >= 1 && value <= 4)
        return Priority::high;
    if (value == 5)
        return Priority::medium;
    if (value >= 6 && value <= 9)
        return Priority::low;
    return std::nullopt;
}

// Calendars of these accounts are listed under othersAccountTitle_ by calendarModel, not under the
// account's own title.
bool isOthersAccount(AccountType type) {
    return type == AccountType::local || type == AccountType::subscribed ||
           type == AccountType::birthdays;
}

// An event without a zone gets the empty key. Such events share one cache entry, which
// eventCalendar fills with a calendar in the provider's zone.
QString zoneKey(const std::optional<TimeZone>& zone) {
    return zone ? zone->identifier() : QString();
}

} // namespace

// What one read looks up again and again, gathered once: the accounts and calendars of the
// store, and what their mapping costs (calendar values, rules, zone calendars).
// Hashed: a read looks every occurrence's calendar up, and ids share long prefixes.
struct EventKitReader::Lookup {
    std::unordered_map<QString, Account> accounts;
    // Holds only calendars of the kinds with full access. An item whose calendar is absent here is
    // left out of the result by eventModel and reminderModel.
    std::unordered_map<QString, StoreCalendar> calendars;
    // The caches are mutable because the mapping methods take the lookup as const and fill it as
    // they go. Nothing locks them, so a lookup belongs to one read on one thread.
    mutable std::unordered_map<QString, CalendarModel> models;
    // By series file and zone: every occurrence of a series carries the series' rule.
    mutable std::unordered_map<QString, std::optional<EventRecurrence>> recurrences;
    mutable std::unordered_map<QString, Calendar> zoneCalendars;

    // The pointer leads into the map and is null for an unknown id. It stays valid while the
    // lookup lives, because the map is not changed once makeLookup has filled it.
    const StoreCalendar* calendar(const QString& id) const {
        const auto found = calendars.find(id);
        return found == calendars.end() ? nullptr : &found->second;
    }
};

EventKitReader::EventKitReader(std::shared_ptr<store::CalendarStore> store,
                               std::shared_ptr<const EventKitPrivateExtras> extras,
                               std::shared_ptr<const DateProviding> dateProvider,
                               QString othersAccountTitle,
                               AuthorizationStatusFunction authorizationStatus)
    : store_(std::move(store)), extras_(std::move(extras)), dateProvider_(std::move(dateProvider)),
      othersAccountTitle_(std::move(othersAccountTitle)),
      authorizationStatus_(std::move(authorizationStatus)) {}

// The copy shares the store and the extras through their pointers but gets a date provider of its
// own. The present provider is read here, on the calling thread, so this has to run before the
// work moves to another one.
EventKitReader EventKitReader::snapshot() const {
    EventKitReader copy = *this;
    copy.dateProvider_ =
        std::make_shared<CalendarSnapshot>(dateProvider_->calendar(), dateProvider_->now());
    return copy;
}

bool EventKitReader::hasFullAccess(EntityType type) const {
    return authorizationStatus_(type) == AuthorizationStatus::fullAccess;
}

EventKitReader::Lookup EventKitReader::makeLookup() const {
    Lookup lookup;
    for (Account& account : store_->accounts())
        lookup.accounts.emplace(account.id, std::move(account));
    // A folder that holds both kinds can come up in both rounds. emplace keeps the entry already
    // present, so the map still has one entry for it.
    for (const EntityType type : {EntityType::event, EntityType::reminder})
        if (hasFullAccess(type))
            for (StoreCalendar& calendar : store_->calendars(type))
                lookup.calendars.emplace(calendar.id, std::move(calendar));
    return lookup;
}

// A missing list of ids means every readable calendar, while an empty list means none. A calendar
// the store returns for both kinds appears twice here; calendars() drops the second.
std::vector<StoreCalendar>
EventKitReader::storeCalendars(const std::optional<QStringList>& ids) const {
    const QSet<QString> wanted = ids ? QSet<QString>(ids->begin(), ids->end()) : QSet<QString>();
    std::vector<StoreCalendar> result;
    for (const EntityType type : {EntityType::event, EntityType::reminder}) {
        if (!hasFullAccess(type))
            continue;
        for (StoreCalendar& calendar : store_->calendars(type))
            if (!ids || wanted.contains(calendar.id))
                result.push_back(std::move(calendar));
    }
    return result;
}

// A folder that holds both kinds is one calendar: it is listed once, among the event
// calendars, so that no two entries share an id.
std::vector<CalendarModel> EventKitReader::calendars() const {
    const Lookup lookup = makeLookup();
    std::vector<CalendarModel> result;
    QSet<QString> listed;
    for (const StoreCalendar& calendar : storeCalendars(std::nullopt))
        if (!listed.contains(calendar.id)) {
            listed.insert(calendar.id);
            result.push_back(calendarModel(calendar, lookup));
        }
    return result;
}

std::vector<CalendarModel> EventKitReader::writableCalendars(EntityType type) const {
    if (!hasFullAccess(type))
        return {};
    const Lookup lookup = makeLookup();
    std::vector<CalendarModel> result;
    for (const StoreCalendar& calendar : store_->calendars(type))
        if (calendar.allowsContentModifications)
            result.push_back(calendarModel(calendar, lookup));
    return result;
}

// None stands both for missing access and for a store without a default, so a caller cannot tell
// the two apart.
std::optional<CalendarModel> EventKitReader::defaultCalendar(EntityType type) const {
    if (!hasFullAccess(type))
        return std::nullopt;
    const auto calendar = store_->defaultCalendar(type);
    if (!calendar)
        return std::nullopt;
    return calendarModel(*calendar, makeLookup());
}

// Suited to a single calendar, as it gathers a whole lookup for it. A loop should share one lookup
// through the private overload, or the store is queried again for each item.
CalendarModel EventKitReader::calendarModel(const StoreCalendar& calendar) const {
    return calendarModel(calendar, makeLookup());
}

CalendarModel EventKitReader::calendarModel(const StoreCalendar& calendar,
                                            const Lookup& lookup) const {
    // The model is built once per calendar and lookup: a read with 500 events in one calendar
    // builds it for the first and copies it for the other 499.
    if (const auto cached = lookup.models.find(calendar.id); cached != lookup.models.end())
        return cached->second;
    CalendarModel model;
    model.id = calendar.id;
    const auto account = lookup.accounts.find(calendar.accountId);
    // A calendar whose account is not found goes with the others rather than staying without an
    // account title.
    model.account.title = account == lookup.accounts.end() || isOthersAccount(account->second.type)
                              ? othersAccountTitle_
                              : account->second.title;
    if (calendar.allowsEvents && !calendar.allowsReminders)
        model.account.email = extras_->accountEmail(calendar);
    model.title = calendar.title;
    model.colorValue = calendarColor(calendar.color);
    model.isSubscribed = calendar.isSubscribed;
    model.allowsContentModifications = calendar.allowsContentModifications;
    lookup.models.emplace(calendar.id, model);
    return model;
}

// Events and reminders are read in two passes that share one lookup, so calendars, rules and zones
// are mapped once. Items that cannot be mapped are skipped, and the result can be shorter than
// what the store returned.
std::vector<EventModel> EventKitReader::events(Date from, Date to,
                                               const QStringList& calendarIds) const {
    if (calendarIds.isEmpty())
        return {};
    const Lookup lookup = makeLookup();
    const std::vector<StoreCalendar> calendars = storeCalendars(calendarIds);
    std::vector<QString> eventCalendars;
    std::vector<QString> reminderLists;
    for (const StoreCalendar& calendar : calendars) {
        if (calendar.allowsEvents)
            eventCalendars.push_back(calendar.id);
        if (calendar.allowsReminders)
            reminderLists.push_back(calendar.id);
    }
    std::vector<EventModel> result;
    // A folder of both kinds can come in through reminder access alone, so its place in
    // eventCalendars does not prove that events may be read. The access is therefore tested again
    // for each kind.
    if (hasFullAccess(EntityType::event) && !eventCalendars.empty()) {
        const std::vector<store::Event> events = store_->events(from, to, eventCalendars);
        result.reserve(events.size());
        for (const store::Event& event : events)
            if (auto model = eventModel(event, lookup))
                result.push_back(std::move(*model));
    }
    if (hasFullAccess(EntityType::reminder) && !reminderLists.empty()) {
        // Open reminders go in first and completed ones after them. uniqueReminders keeps the
        // first copy of an id, so the reverse order would let a completed copy hide an open one.
        std::vector<store::Reminder> reminders =
            store_->incompleteReminders(from, to, reminderLists);
        for (store::Reminder& reminder : store_->completedReminders(from, to, reminderLists))
            reminders.push_back(std::move(reminder));
        for (EventModel& model : uniqueReminders(reminders, lookup))
            result.push_back(std::move(model));
    }
    return result;
}

// Without ids, lists stays unset and no list is singled out. Given ids are narrowed to readable
// calendars that allow reminders; when none is left, the result is empty and the store is not
// asked for reminders.
std::vector<EventModel>
EventKitReader::reminders(Date dueBefore, const std::optional<QStringList>& calendarIds) const {
    if (!hasFullAccess(EntityType::reminder))
        return {};
    std::optional<std::vector<QString>> lists;
    if (calendarIds) {
        lists.emplace();
        for (const StoreCalendar& calendar : storeCalendars(calendarIds))
            if (calendar.allowsReminders)
                lists->push_back(calendar.id);
        if (lists->empty())
            return {};
    }
    const Lookup lookup = makeLookup();
    // No lower bound is passed, so overdue reminders are included however old they are.
    return uniqueReminders(store_->incompleteReminders(std::nullopt, dueBefore, lists), lookup);
}

// The first copy of each reminder wins, so an open reminder comes before a completed copy.
std::vector<EventModel>
EventKitReader::uniqueReminders(const std::vector<store::Reminder>& reminders,
                                const Lookup& lookup) const {
    std::set<QString> seen;
    std::vector<EventModel> result;
    for (const store::Reminder& reminder : reminders) {
        // The id counts as seen before the reminder is mapped, so a first copy that cannot be
        // mapped still keeps later copies out.
        if (!seen.insert(reminder.id).second)
            continue;
        if (auto model = reminderModel(reminder, lookup))
            result.push_back(std::move(*model));
    }
    return result;
}

std::optional<EventModel> EventKitReader::eventModel(const store::Event& event) const {
    return eventModel(event, makeLookup());
}

std::optional<EventModel> EventKitReader::eventModel(const store::Event& event,
                                                     const Lookup& lookup) const {
    const StoreCalendar* calendar = lookup.calendar(event.calendarId);
    if (!calendar)
        return std::nullopt;
    EventModel model;
    model.id = event.id;
    model.externalId = event.externalId;
    model.start = event.start;
    model.end = event.end;
    model.title = event.title;
    model.location = event.location;
    if (event.geo)
        model.coordinates = Coordinates{event.geo->latitude, event.geo->longitude};
    model.notes = event.notes;
    model.url = event.url;
    model.isAllDay = shouldBeAllDay(event);
    // Stays unknown when the user is not among the attendees, as on an event without guests.
    EventStatus status = EventStatus::unknown;
    for (const store::Participant& attendee : event.attendees)
        if (attendee.isCurrentUser) {
            status = eventStatus(attendee.status);
            break;
        }
    // Birthdays come from contacts, which this store does not keep.
    model.type = EventType::event(status);
    model.calendar = calendarModel(*calendar, lookup);
    model.participants = participants(event);
    if (!calendar->isSubscribed)
        model.timeZone = event.timeZone;
    // An occurrence of a series repeats whether the series has a rule or only added dates.
    model.hasRecurrenceRules = event.hasRecurrenceRules() || event.isDetached || event.isRecurring;
    model.attachments = extras_->attachments(event);
    if (!event.recurrenceRules.empty()) {
        // The key joins id and zone, because the same rule text is read in the event's zone. An
        // occurrence in another zone must not take the result cached for the rest of its series.
        const QString zone = zoneKey(event.timeZone);
        const QString key = event.id + u'\n' + zone;
        auto cached = lookup.recurrences.find(key);
        if (cached == lookup.recurrences.end()) {
            auto zoneCalendar = lookup.zoneCalendars.find(zone);
            if (zoneCalendar == lookup.zoneCalendars.end())
                zoneCalendar =
                    lookup.zoneCalendars.emplace(zone, eventCalendar(event.timeZone)).first;
            // Only the first rule is read, as the model holds a single recurrence. Text that does
            // not parse is cached as no recurrence, so the attempt is not repeated for each
            // occurrence.
            const auto rule = store::RecurrenceRuleText::parse(event.recurrenceRules.front(),
                                                               zoneCalendar->second.timeZone());
            cached =
                lookup.recurrences
                    .emplace(key, rule ? EventRecurrence::fromEventKit(*rule, zoneCalendar->second)
                                       : std::nullopt)
                    .first;
        }
        model.recurrence = cached->second;
    }
    // Alarms at a fixed time or tied to a place are not reported. The test matches isRelative in
    // the writing half, so an edit of the offsets removes no alarm that was left out here.
    for (const store::Alarm& alarm : event.alarms)
        if (alarm.relativeOffset && !alarm.absoluteDate && alarm.proximity == AlarmProximity::none)
            model.alertOffsets.push_back(*alarm.relativeOffset);
    model.availability = eventAvailabilityFromEventKit(store::rawValue(event.availability));
    return model;
}

// A timed event that runs from midnight to midnight counts as all-day too, so the model's flag can
// be true where the stored one is false.
bool EventKitReader::shouldBeAllDay(const store::Event& event) const {
    if (event.isAllDay)
        return true;
    // From a midnight to a later midnight (or 23:59) lasts at least a day less an hour of
    // daylight saving and a minute; anything shorter needs no calendar work.
    constexpr double shortestSuchSpan = 22 * 3600;
    // The limit is 79,200 seconds. A meeting from 09:00 to 17:00 lasts 28,800 and stops here; a
    // 23-hour day from 00:00 to 23:59 lasts 82,740 and goes on to the exact test.
    if (event.end.secondsSince(event.start) < shortestSuchSpan)
        return false;
    const DateRange range(event.start, event.end, event.timeZone, dateProvider_);
    return !range.isSingleDay() && range.startsMidnight() && range.endsMidnight();
}

// Attendees keep their order and the organizer is added last, unless an attendee has the same url.
// The url decides because a name can be missing.
std::vector<Participant> EventKitReader::participants(const store::Event& event) const {
    std::vector<store::Participant> people = event.attendees;
    if (event.organizer) {
        const bool listed =
            std::any_of(people.begin(), people.end(), [&](const store::Participant& attendee) {
                return attendee.url == event.organizer->url;
            });
        if (!listed)
            people.push_back(*event.organizer);
    }
    std::vector<Participant> result;
    for (const store::Participant& person : people) {
        Participant participant;
        participant.name =
            person.name ? *person.name : person.url.toString().remove(QLatin1String("mailto:"));
        participant.status = eventStatus(person.status);
        participant.isOrganizer = event.organizer && person.url == event.organizer->url;
        participant.isCurrentUser = person.isCurrentUser;
        participant.email = ParticipantEmail::from(person.url);
        result.push_back(std::move(participant));
    }
    return result;
}

// Both halves get their rule calendars here, so a rule is formatted and parsed with the same week
// start and the same fallback zone.
Calendar EventKitReader::eventCalendar(const std::optional<TimeZone>& timeZone) const {
    const Calendar provided = dateProvider_->calendar();
    return Calendar(Calendar::Identifier::gregorian, provided.locale(),
                    timeZone.value_or(provided.timeZone()))
        .withFirstWeekday(provided.firstWeekday());
}

std::optional<EventModel> EventKitReader::reminderModel(const store::Reminder& reminder) const {
    return reminderModel(reminder, makeLookup());
}

std::optional<EventModel> EventKitReader::reminderModel(const store::Reminder& reminder,
                                                        const Lookup& lookup) const {
    const StoreCalendar* calendar = lookup.calendar(reminder.calendarId);
    if (!calendar || !reminder.due)
        return std::nullopt;
    const Calendar calendarInUse = dateProvider_->calendar();
    // The components become a moment in the provider's calendar; a reminder whose components give
    // no date is dropped.
    const auto due = calendarInUse.date(*reminder.due);
    if (!due)
        return std::nullopt;
    const auto extra = extras_->reminderExtras(reminder);
    EventModel model;
    model.id = reminder.id;
    model.externalId = reminder.externalId;
    // The span runs from the due time to the last second of that day: due at 14:30 gives 14:30 to
    // 23:59:59.
    model.start = *due;
    // A day without 23:59:59 (a change of zone at midnight) ends at the next day's start.
    model.end = calendarInUse.dateBySettingTime(23, 59, 59, *due)
                    .value_or(calendarInUse
                                  .dateByAdding(platform::CalendarComponent::day, 1,
                                                calendarInUse.startOfDay(*due))
                                  .value_or(*due));
    model.title = reminder.title;
    model.location = reminder.location;
    model.notes = reminder.notes;
    // The address from the extras wins over the reminder's own.
    model.url = extra && extra->url ? extra->url : reminder.url;
    // A due date without an hour stands for the whole day; dueDateComponents clears the hour when
    // it writes such a reminder.
    model.isAllDay = !reminder.due->hour;
    model.type = EventType::reminder(reminder.isCompleted);
    model.calendar = calendarModel(*calendar, lookup);
    if (!calendar->isSubscribed)
        model.timeZone = reminder.timeZone;
    model.hasRecurrenceRules = reminder.hasRecurrenceRules();
    model.priority = priority(reminder.priority);
    model.attachments = extras_->attachments(reminder);
    model.flagged = extra && extra->flagged;
    if (extra)
        model.tags = extra->tags;
    return model;
}

} // namespace orvo::core
