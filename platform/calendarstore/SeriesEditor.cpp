/*
 * Writes the edit or removal of an event into its calendar document. Without a repeating master,
 * the component shown is changed directly. In a series, a change to one occurrence becomes an
 * override or an exception date, a change from the first occurrence on reaches the whole series,
 * and a change from a later one ends the old series before it; a save then builds a second
 * calendar for the rest. The parsed values in document.file tell which component to touch and
 * where the places lie, while the edits go to the libical tree, so the order of reading, moving
 * and freeing components matters.
 */
#include "platform/calendarstore/SeriesEditor.h"

#include "platform/calendarstore/CalendarStoreError.h"

#include <QUuid>

#include <cmath>

namespace orvo::platform::calendarstore {
namespace {

// Finds the libical component behind parsed values. It compares addresses, so the pointer must
// lead into document.file and not to a copy.
icalcomponent* componentFor(const ItemDocument& document, const ItemComponent* data) {
    if (document.file.master && data == &*document.file.master)
        return document.masterComponent();
    // The nth component with a RECURRENCE-ID belongs to overrides[n]. With a master and overrides
    // A and B, a pointer to overrides[1] skips the master, counts A as 0 and returns B. This holds
    // only while no override has been taken out of the calendar.
    std::size_t index = 0;
    for (icalcomponent* component : document.itemComponents()) {
        if (!icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
            continue;
        if (index < document.file.overrides.size() && &document.file.overrides[index] == data)
            return component;
        ++index;
    }
    return nullptr;
}

// A master that does not repeat is no series here, so save and remove handle such a file like one
// made of overrides alone.
bool hasSeriesMaster(const ItemFile& file) { return file.master && file.master->isSeriesMaster(); }

// An override with THISANDFUTURE also supplies the values of later occurrences. If one for 4 March
// reaches 11 March, the occurrence of the 11th points to it but is not its own place, so editing
// that component would change other occurrences too.
bool isExactOverride(const Occurrence& occurrence, const TimeZone& floatingZone) {
    return occurrence.isDetached && occurrence.component->recurrenceId &&
           occurrence.component->recurrenceId->instant(floatingZone) == occurrence.occurrenceDate;
}

// The zone of the series' start; floating for a series of dates or of floating times.
ItemZone seriesZoneOf(icalcomponent* master, ZoneTable& zones) {
    icalproperty* start = master ? icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY) : nullptr;
    return start ? zoneOfProperty(start, zones) : ItemZone::floating();
}

// A place written without a zone is a wall time of the series' zone, as the reader takes it.
Date placeOf(icalproperty* property, ZoneTable& zones, const ItemZone& seriesZone,
             const TimeZone& floatingZone) {
    icaltimetype time = icalvalue_get_datetime(icalproperty_get_value(property));
    // An RDATE may hold a period instead of a single time; its place is then the start of the
    // period.
    if (icalproperty_isa(property) == ICAL_RDATE_PROPERTY) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(property);
        time = icaltime_is_null_time(value.period.start) ? value.time : value.period.start;
    }
    const LocalDateTime local = localFromIcal(time);
    const ItemZone zone = zoneOfProperty(property, zones);
    // In a series in New York, a RECURRENCE-ID of 20240304T090000 without a zone means 09:00
    // there, which is 14:00 UTC. Dates are excepted and keep the floating zone.
    const bool zoneless = zone.kind() == ItemZone::Kind::floating && !local.isDate;
    return (zoneless ? seriesZone : zone).instant(local, floatingZone);
}

// Removes the RDATEs and EXDATEs on one side of a place: those at or after it (`later`),
// or those before it.
void removePlaces(icalcomponent* master, Date place, bool later, WriteContext& context) {
    // The zones come from the context's calendar, because the master may not have been added to
    // one yet, as when a series is split.
    ZoneTable zones(context.vcalendar);
    const ItemZone seriesZone = seriesZoneOf(master, zones);
    for (icalproperty_kind kind : {ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY}) {
        // Collected first and removed afterwards, so the walk over the properties is not
        // disturbed.
        std::vector<icalproperty*> doomed;
        for (icalproperty* property : propertiesOf(master, kind)) {
            // The place itself counts as later. For a place on 10 March, `later` removes the 10th
            // and the 17th, and its opposite removes the 3rd. A split calls this once each way, so
            // every date stays in just one half.
            const bool isLater = placeOf(property, zones, seriesZone, context.floatingZone) >= place;
            if (isLater == later)
                doomed.push_back(property);
        }
        for (icalproperty* property : doomed) {
            icalcomponent_remove_property(master, property);
            icalproperty_free(property);
        }
    }
}

// The overrides at or after a place, taken out of the document.
std::vector<IcalComponentPtr> takeLaterOverrides(ItemDocument& document, Date place, const TimeZone& floatingZone) {
    std::vector<IcalComponentPtr> taken;
    ZoneTable zones(document.calendar.get());
    const ItemZone seriesZone = seriesZoneOf(document.masterComponent(), zones);
    for (icalcomponent* component : document.itemComponents()) {
        icalproperty* recurrenceId = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY);
        if (!recurrenceId || placeOf(recurrenceId, zones, seriesZone, floatingZone) < place)
            continue;
        // Removing detaches the component without freeing it; the pointer stored next becomes its
        // owner. A caller that ignores the result thereby deletes the overrides.
        icalcomponent_remove_component(document.calendar.get(), component);
        taken.emplace_back(component);
    }
    return taken;
}

// Ends every rule just before the occurrence at `place`: the day before for all-day series,
// one second before otherwise (in UTC when the series has a zone, as UNTIL must be then).
void endRulesBefore(icalcomponent* master, const ItemComponent& data, const Occurrence& occurrence) {
    // The series must have a start; its form decides which form UNTIL takes.
    const TimeValue& start = *data.start;
    for (icalproperty* property : propertiesOf(master, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(property);
        if (rule.rscale)
            continue;
        // A rule may not have both COUNT and UNTIL, and 0 stands for no COUNT.
        rule.count = 0;
        // An all-day series split at 11 March ends on 10 March. One at 09:00 in New York on 11
        // March 2024, which is 13:00 UTC, ends at 12:59:59 UTC. The seconds are rounded down
        // before the cast, which would otherwise round towards zero for times before 1970.
        if (start.local.isDate)
            rule.until = floatingIcal(occurrence.recurrenceLocal.dateOnly().addingDays(-1));
        else if (start.zone.kind() == ItemZone::Kind::floating)
            rule.until = floatingIcal(occurrence.recurrenceLocal.addingSeconds(-1));
        else
            rule.until = utcIcal(LocalDateTime::fromWallSeconds(
                static_cast<std::int64_t>(std::floor(occurrence.occurrenceDate.secondsSince1970())) - 1));
        icalproperty_set_rrule(property, rule);
    }
}

// Where an old place of the series lies after its start moved on the wall clock.
LocalDateTime movedPlace(const LocalDateTime& place, const AppliedChanges& changes, const LocalDateTime& newStart) {
    // With a start shift of 3600, a place at 09:00 moves to 10:00. When the series becomes
    // all-day, the clock is dropped after the shift; when it becomes timed, the place takes the
    // clock of the new start.
    if (changes.becameAllDay)
        return place.addingSeconds(changes.startShift).dateOnly();
    if (changes.becameTimed)
        return place.dateOnly().atTime(newStart.hour, newStart.minute, newStart.second);
    return place.addingSeconds(changes.startShift);
}

// After the start of a series moved, its exception dates, added dates, override places and
// end move with it, so they keep naming the same occurrences.
void moveSeriesPlaces(icalcomponent* vcalendar, icalcomponent* master, const AppliedChanges& changes,
                      WriteContext& context) {
    if (changes.startShift == 0 && !changes.becameAllDay && !changes.becameTimed)
        return;
    ZoneTable zones(vcalendar);
    // DTSTART must already have its new value here, so this runs after the changes were applied to
    // the master. The places are then written in the zone the start has now.
    icalproperty* startProperty = icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY);
    const ItemZone zone = zoneOfProperty(startProperty, zones);
    const LocalDateTime newStart = localFromIcal(icalvalue_get_datetime(icalproperty_get_value(startProperty)));
    const auto move = [&](icalproperty* property) {
        const LocalDateTime place = localFromIcal(icalvalue_get_datetime(icalproperty_get_value(property)));
        setTime(property, movedPlace(place, changes, newStart), zone, context);
    };
    for (icalproperty* property : propertiesOf(master, ICAL_EXDATE_PROPERTY))
        move(property);
    for (icalproperty* property : propertiesOf(master, ICAL_RDATE_PROPERTY))
        if (icaltime_is_null_time(icalproperty_get_rdate(property).period.start))
            move(property);
    for (icalcomponent* component : childrenOf(vcalendar, ICAL_ANY_COMPONENT)) {
        icalproperty* recurrenceId = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY);
        if (!recurrenceId)
            continue;
        // An override that kept its occurrence's time moves with the series; one that was
        // moved on its own keeps the time it was given.
        icalproperty* ownStart = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
        // Same zone and same wall time as its RECURRENCE-ID means that only other values were
        // overridden. The comparison needs the old RECURRENCE-ID, so that property is moved last.
        const bool keptItsTime =
            ownStart && zoneOfProperty(ownStart, zones).tzid() == zoneOfProperty(recurrenceId, zones).tzid() &&
            localFromIcal(icalvalue_get_datetime(icalproperty_get_value(ownStart))) ==
                localFromIcal(icalvalue_get_datetime(icalproperty_get_value(recurrenceId)));
        if (keptItsTime) {
            // Read before the loop rewrites DTSTART. The override keeps this zone unless the
            // series changed between all-day and timed.
            const ItemZone ownZone = zoneOfProperty(ownStart, zones);
            for (icalproperty_kind kind : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY})
                if (icalproperty* property = icalcomponent_get_first_property(component, kind)) {
                    const LocalDateTime place = localFromIcal(icalvalue_get_datetime(icalproperty_get_value(property)));
                    setTime(property, movedPlace(place, changes, newStart),
                            changes.becameAllDay || changes.becameTimed ? zone : ownZone, context);
                }
        }
        move(recurrenceId);
    }
    for (icalproperty* property : propertiesOf(master, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(property);
        // Without UNTIL there is no end to move; a COUNT holds wherever the start lies.
        if (rule.rscale || icaltime_is_null_time(rule.until))
            continue;
        const bool untilIsUtc = icaltime_is_utc(rule.until);
        const LocalDateTime until = localFromIcal(rule.until);
        // UNTIL moves as far as the start, so the last occurrence stays inside: an end at 12:59:59
        // with a shift of 3600 becomes 13:59:59. For a series that became timed, the end of its
        // last day is used, so that an occurrence at any hour of that day still counts.
        LocalDateTime moved = until.addingSeconds(changes.startShift);
        if (changes.becameAllDay)
            moved = moved.dateOnly();
        else if (changes.becameTimed)
            moved = until.dateOnly().atTime(23, 59, 59);
        // A date has no UTC form, so UTC is kept only while the end still has a time.
        rule.until = untilIsUtc && !moved.isDate ? utcIcal(moved) : floatingIcal(moved);
        icalproperty_set_rrule(property, rule);
    }
}

// Needed once the rules are gone: RDATEs would go on adding occurrences, and overrides would name
// places that no longer exist. The overrides are freed, so callers must forget any pointer they
// hold to one.
void dropRepetition(icalcomponent* vcalendar, icalcomponent* master) {
    removeProperties(master, ICAL_RDATE_PROPERTY);
    removeProperties(master, ICAL_EXDATE_PROPERTY);
    std::vector<icalcomponent*> doomed;
    for (icalcomponent* component : childrenOf(vcalendar, ICAL_ANY_COMPONENT))
        if (icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
            doomed.push_back(component);
    for (icalcomponent* component : doomed) {
        icalcomponent_remove_component(vcalendar, component);
        icalcomponent_free(component);
    }
}

// An edit meant for a whole series also reaches the override of the edited occurrence, or
// that occurrence would keep showing its old values.
void applyToOwnOverride(icalcomponent* component, const Event& desired, const Event& original, WriteContext& context) {
    // Null means that the edited occurrence had no override of its own, or that it was just
    // dropped with the repetition.
    if (!component)
        return;
    Event forOverride = desired;
    // With the original rules put back, the edit shows no change of rules, and none is written to
    // the override, which must not repeat by itself.
    forOverride.recurrenceRules = original.recurrenceRules;
    const AppliedChanges changes = applyEventChanges(component, forOverride, original, context, false);
    if (changes.any)
        stampChange(component, changes, context);
}

bool editOneOccurrence(ItemDocument& document, const Occurrence& occurrence, const Event& original,
                       const Event& desired, WriteContext& context) {
    // The occurrence already has its own component, so it is changed in place and no second
    // override arises for the same place.
    if (isExactOverride(occurrence, context.floatingZone)) {
        icalcomponent* target = componentFor(document, occurrence.component);
        const AppliedChanges changes = applyEventChanges(target, desired, original, context, false);
        if (changes.any)
            stampChange(target, changes, context);
        return changes.any;
    }
    // A new override, copied from what the occurrence shows now so that everything the store
    // does not know comes along, then changed.
    icalcomponent* base = componentFor(document, occurrence.component);
    // Owned here until it joins the calendar, so the early return below frees it.
    IcalComponentPtr copy(icalcomponent_new_clone(base));
    // An override must not repeat. The old RECURRENCE-ID goes too, since the base may be an
    // override for another place.
    for (icalproperty_kind kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY,
                                   ICAL_RECURRENCEID_PROPERTY, ICAL_EXRULE_PROPERTY})
        removeProperties(copy.get(), kind);
    // This is the occurrence's place in the series, not the time it shows, which may have been
    // moved.
    addTime(copy.get(), ICAL_RECURRENCEID_PROPERTY, occurrence.recurrenceLocal, document.file.master->start->zone,
            context);
    // The clone still has the times of its base, for instance 4 March for an occurrence on 18
    // March. Comparing with an event that differs only in its start makes the first call write the
    // times shown now; the second call then applies the actual edit on top.
    Event elsewhere = original;
    elsewhere.start = Date::distantPast();
    applyEventChanges(copy.get(), original, elsewhere, context, false);
    const AppliedChanges changes = applyEventChanges(copy.get(), desired, original, context, false);
    // An edit that changes nothing leaves the document as it was, without a new override.
    if (!changes.any)
        return false;
    stampChange(copy.get(), changes, context);
    icalcomponent_add_component(document.calendar.get(), copy.release());
    return true;
}

bool editWholeSeries(ItemDocument& document, const Occurrence& occurrence, const Event& original,
                     const Event& desired, WriteContext& context) {
    icalcomponent* master = document.masterComponent();
    // Looked up before anything is changed, while components and parsed overrides still match by
    // position.
    icalcomponent* ownOverride =
        isExactOverride(occurrence, context.floatingZone) ? componentFor(document, occurrence.component) : nullptr;
    const AppliedChanges changes = applyEventChanges(master, desired, original, context, true);
    if (!changes.any)
        return false;
    // Follows the change of DTSTART, which moveSeriesPlaces reads to place the dates and
    // overrides.
    if (changes.times)
        moveSeriesPlaces(document.calendar.get(), master, changes, context);
    if (changes.rules && desired.recurrenceRules.empty()) {
        dropRepetition(document.calendar.get(), master);
        // The override was freed with the repetition, so the pointer must not be used below.
        ownOverride = nullptr;
    }
    stampChange(master, changes, context);
    // Comes after the places have moved, so the edit starts from the override's new position.
    applyToOwnOverride(ownOverride, desired, original, context);
    return true;
}

// Cloned, because a component belongs to one calendar and the old series still needs its
// definitions.
void copyTimezoneDefinitions(icalcomponent* from, icalcomponent* to) {
    for (icalcomponent* definition : childrenOf(from, ICAL_VTIMEZONE_COMPONENT))
        icalcomponent_add_component(to, icalcomponent_new_clone(definition));
}

void setUid(icalcomponent* component, const QString& uid) {
    removeProperties(component, ICAL_UID_PROPERTY);
    icalcomponent_add_property(component, icalproperty_new_uid(toIcal(uid).constData()));
}

// Builds the second half in a calendar of its own, then shortens the old series, and only then
// applies the edit to the new half. The old half therefore keeps its former values.
SaveOutcome splitSeries(ItemDocument& document, const Occurrence& occurrence, const Event& original,
                        const Event& desired, WriteContext& context) {
    const ItemComponent& data = *document.file.master;
    icalcomponent* oldMaster = document.masterComponent();
    SaveOutcome outcome;
    outcome.changed = true;
    outcome.newSeriesUid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    outcome.newSeries = newCalendarComponent();
    icalcomponent* created = outcome.newSeries.get();
    copyTimezoneDefinitions(document.calendar.get(), created);

    // Cloned before the old rules are ended, or the new series would inherit an end that lies
    // before its own start.
    IcalComponentPtr newMaster(icalcomponent_new_clone(oldMaster));
    setUid(newMaster.get(), outcome.newSeriesUid);
    removeProperties(newMaster.get(), ICAL_CREATED_PROPERTY);
    icalcomponent_add_property(newMaster.get(),
                               icalproperty_new_created(utcIcal(LocalDateTime::fromWallSeconds(
                                   static_cast<std::int64_t>(std::floor(context.now.secondsSince1970()))))));

    // The new series starts where the occurrence stood in the old one.
    WriteContext newContext = context;
    // Times written to the new series must find their zones in its own calendar.
    newContext.vcalendar = created;
    // Start and end move by the same wall time. If the series began on 4 March from 09:00 to 10:00
    // and is split at 18 March, the shift is 1209600 seconds and the new end is 10:00 on the 18th.
    const std::int64_t shift = occurrence.recurrenceLocal.wallSeconds() - data.start->local.wallSeconds();
    setTime(icalcomponent_get_first_property(newMaster.get(), ICAL_DTSTART_PROPERTY), occurrence.recurrenceLocal,
            data.start->zone, newContext);
    if (icalproperty* end = icalcomponent_get_first_property(newMaster.get(), ICAL_DTEND_PROPERTY); end && data.end)
        setTime(end, data.end->local.addingSeconds(shift), data.end->zone, newContext);
    // Counted before the document is touched; up to here only the new calendar was built, so a
    // failure leaves the old series whole.
    int before = 0;
    try {
        before = instancesBefore(data, occurrence.occurrenceDate, context.floatingZone);
    } catch (const ExpansionBudgetExceeded&) {
        // A series too costly to count is left as it is, rather than split with a wrong count.
        throw CalendarStoreError(CalendarStoreError::Kind::unsafeToRewrite, data.title);
    }
    for (icalproperty* property : propertiesOf(newMaster.get(), ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(property);
        if (rule.rscale || rule.count == 0)
            continue;
        // COUNT=10 with 4 instances before the split leaves 6. It must not fall to 0, which would
        // mean no COUNT and an endless series.
        rule.count = std::max(1, rule.count - before);
        icalproperty_set_rrule(property, rule);
    }
    removePlaces(newMaster.get(), occurrence.occurrenceDate, false, newContext);
    // The calendar takes over ownership in the next step; this pointer stays valid for the edits
    // below.
    icalcomponent* newMasterRaw = newMaster.get();
    icalcomponent_add_component(created, newMaster.release());

    const bool wasExact = isExactOverride(occurrence, context.floatingZone);
    icalcomponent* movedOwnOverride = nullptr;
    // The overrides come from the old document, so their places are read with its zones and the
    // zone of its master.
    ZoneTable zones(document.calendar.get());
    const ItemZone seriesZone = seriesZoneOf(oldMaster, zones);
    // Each override keeps its RECURRENCE-ID and changes only its UID, which ties it to the new
    // series. The one for the edited occurrence is recognised by its place and remembered, because
    // it must receive the edit too.
    for (IcalComponentPtr& moved : takeLaterOverrides(document, occurrence.occurrenceDate, context.floatingZone)) {
        setUid(moved.get(), outcome.newSeriesUid);
        icalproperty* recurrenceId = icalcomponent_get_first_property(moved.get(), ICAL_RECURRENCEID_PROPERTY);
        if (wasExact && placeOf(recurrenceId, zones, seriesZone, context.floatingZone) == occurrence.occurrenceDate)
            movedOwnOverride = moved.get();
        icalcomponent_add_component(created, moved.release());
    }

    // The old series ends only now, after its rules were cloned and its later overrides taken out.
    endRulesBefore(oldMaster, data, occurrence);
    removePlaces(oldMaster, occurrence.occurrenceDate, true, context);
    // endRulesBefore reports no changes, so the change of rules is recorded by hand for the stamp.
    AppliedChanges ended;
    ended.rules = true;
    stampChange(oldMaster, ended, context);

    // The new DTSTART already stands at the occurrence's place, so a shift found here is only the
    // one made by the edit.
    const AppliedChanges changes = applyEventChanges(newMasterRaw, desired, original, newContext, true);
    if (changes.times)
        moveSeriesPlaces(created, newMasterRaw, changes, newContext);
    if (changes.rules && desired.recurrenceRules.empty()) {
        dropRepetition(created, newMasterRaw);
        // As in editWholeSeries, the override has been freed with the repetition.
        movedOwnOverride = nullptr;
    }
    stampChange(newMasterRaw, changes, newContext);
    applyToOwnOverride(movedOwnOverride, desired, original, newContext);
    return outcome;
}

} // namespace

SaveOutcome SeriesEditor::save(ItemDocument& document, const Occurrence& occurrence, const Event& original,
                               const Event& desired, Span span, WriteContext& context) {
    const ItemFile& file = document.file;
    // With no series there is nothing to split, so the span plays no part.
    if (!hasSeriesMaster(file)) {
        icalcomponent* target = occurrence.isDetached ? componentFor(document, occurrence.component)
                                                      : document.masterComponent();
        const AppliedChanges changes =
            applyEventChanges(target, desired, original, context, !occurrence.isDetached);
        if (changes.any)
            stampChange(target, changes, context);
        return {changes.any, nullptr, {}};
    }
    if (span == Span::thisEvent)
        return {editOneOccurrence(document, occurrence, original, desired, context), nullptr, {}};
    // Compares places, not the times shown, so a first occurrence that was moved still counts as
    // the first. Nothing comes before it, so the whole series is edited; a split would leave an
    // empty first half.
    const bool isFirst = occurrence.occurrenceDate == file.master->start->instant(context.floatingZone);
    if (isFirst)
        return {editWholeSeries(document, occurrence, original, desired, context), nullptr, {}};
    return splitSeries(document, occurrence, original, desired, context);
}

RemovalOutcome SeriesEditor::remove(ItemDocument& document, const Occurrence& occurrence, Span span,
                                    WriteContext& context) {
    const ItemFile& file = document.file;
    if (!hasSeriesMaster(file)) {
        // The event is the file's only content, so the file goes with it.
        if (!occurrence.isDetached)
            return RemovalOutcome::removeFile;
        icalcomponent* component = componentFor(document, occurrence.component);
        icalcomponent_remove_component(document.calendar.get(), component);
        icalcomponent_free(component);
        // Other overrides may remain in a file without a series; it is removed only when the last
        // one has gone.
        return document.itemComponents().empty() ? RemovalOutcome::removeFile : RemovalOutcome::rewriteFile;
    }
    icalcomponent* master = document.masterComponent();
    const bool isFirst = occurrence.occurrenceDate == file.master->start->instant(context.floatingZone);
    AppliedChanges changes;
    changes.rules = true;
    if (span == Span::thisEvent) {
        // Deleting the override alone would bring the occurrence back with the master's values, so
        // the exception date below is added in either case.
        if (isExactOverride(occurrence, context.floatingZone)) {
            icalcomponent* component = componentFor(document, occurrence.component);
            icalcomponent_remove_component(document.calendar.get(), component);
            icalcomponent_free(component);
        }
        addTime(master, ICAL_EXDATE_PROPERTY, occurrence.recurrenceLocal, file.master->start->zone, context);
    } else {
        // Removing from the first occurrence on leaves nothing to keep.
        if (isFirst)
            return RemovalOutcome::removeFile;
        endRulesBefore(master, *file.master, occurrence);
        removePlaces(master, occurrence.occurrenceDate, true, context);
        // The returned owners are dropped at once, which frees the later overrides.
        takeLaterOverrides(document, occurrence.occurrenceDate, context.floatingZone);
    }
    stampChange(master, changes, context);
    return RemovalOutcome::rewriteFile;
}

} // namespace orvo::platform::calendarstore
