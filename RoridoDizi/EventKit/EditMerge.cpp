/*
 * Merges an edit, field by field, with an event that changed after the edit began. A table holds
 * for each field how to tell that the update carries it, how to drop it and how to compare it
 * between two events. The merge runs every rule over the original, stored and edited events, and a
 * carried field is kept, dropped or reported as a conflict. It works on its own copy of the
 * update, which it hands back in the outcome.
 */
#include "RoridoDizi/EventKit/EditMerge.h"

#include <algorithm>

namespace orvo::core {

namespace {

// A missing text and a blank one compare as equal, so going from one to the other is no change.
QString text(const std::optional<QString>& value) {
    return value ? value->trimmed() : QString();
}

QString link(const std::optional<QUrl>& value) {
    return value ? value->toString().trimmed() : QString();
}

// Sorts a copy, so the order of alerts does not count as a change, but their number does: two
// alerts at the same offset differ from one.
std::vector<double> sortedAlerts(const EventModel& event) {
    std::vector<double> offsets = event.alertOffsets;
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

// The zone of an all-day event names only the days its times were counted in.
bool sameTimes(const EventModel& a, const EventModel& b) {
    if (a.start != b.start || a.end != b.end || a.isAllDay != b.isAllDay)
        return false;
    return a.isAllDay || a.timeZone == b.timeZone;
}

// The rules below use lambdas without captures, which convert to these plain function pointers and
// let the table be constexpr.
struct FieldRule {
    EditMerge::Field field;
    bool (*carried)(const EventUpdate&);
    void (*drop)(EventUpdate&);
    bool (*same)(const EventModel&, const EventModel&);
};

using Field = EditMerge::Field;

// Text is compared trimmed, as the editor shows and compares it.
constexpr FieldRule rules[] = {
    {Field::title, [](const EventUpdate& u) { return u.title.has_value(); },
     [](EventUpdate& u) { u.title.reset(); },
     [](const EventModel& a, const EventModel& b) {
         return a.title.trimmed() == b.title.trimmed();
     }},
    {Field::times,
     [](const EventUpdate& u) {
         // One of the four values is enough for the update to carry the times, which are then
         // compared and dropped as a whole.
         return u.start.has_value() || u.end.has_value() || u.isAllDay.has_value() ||
                u.timeZone.has_value();
     },
     [](EventUpdate& u) {
         // All four go together; one left behind would mix part of this edit's times into the
         // stored ones.
         u.start.reset();
         u.end.reset();
         u.isAllDay.reset();
         u.timeZone.reset();
     },
     sameTimes},
    {Field::location, [](const EventUpdate& u) { return u.location.has_value(); },
     [](EventUpdate& u) { u.location.reset(); },
     [](const EventModel& a, const EventModel& b) { return text(a.location) == text(b.location); }},
    {Field::url, [](const EventUpdate& u) { return u.url.has_value(); },
     [](EventUpdate& u) { u.url.reset(); },
     [](const EventModel& a, const EventModel& b) { return link(a.url) == link(b.url); }},
    {Field::notes, [](const EventUpdate& u) { return u.notes.has_value(); },
     [](EventUpdate& u) { u.notes.reset(); },
     [](const EventModel& a, const EventModel& b) { return text(a.notes) == text(b.notes); }},
    {Field::recurrence, [](const EventUpdate& u) { return u.recurrence.has_value(); },
     [](EventUpdate& u) { u.recurrence.reset(); },
     [](const EventModel& a, const EventModel& b) { return a.recurrence == b.recurrence; }},
    {Field::alerts, [](const EventUpdate& u) { return u.alertOffsets.has_value(); },
     [](EventUpdate& u) { u.alertOffsets.reset(); },
     [](const EventModel& a, const EventModel& b) { return sortedAlerts(a) == sortedAlerts(b); }},
    {Field::availability, [](const EventUpdate& u) { return u.availability.has_value(); },
     [](EventUpdate& u) { u.availability.reset(); },
     [](const EventModel& a, const EventModel& b) { return a.availability == b.availability; }},
};

} // namespace

EditMerge::Outcome EditMerge::resolve(const EventModel& original, const EventModel& stored,
                                      const EventModel& mine, EventUpdate update) {
    Outcome outcome;
    for (const FieldRule& rule : rules) {
        // Nothing to settle when the stored value did not change, or when both sides arrived at
        // the same one: "A" changed to "B" by both is no conflict.
        if (!rule.carried(update) || rule.same(original, stored) || rule.same(mine, stored))
            continue;
        // With the title "A" at first and "B" stored, an edit still saying "A" is dropped and "B"
        // stays; an edit saying "C" is a conflict.
        if (rule.same(mine, original))
            rule.drop(update);
        else
            outcome.conflicts.push_back(rule.field);
    }
    // The update still carries the fields in conflict, so it may be written only when the list of
    // conflicts is empty.
    outcome.update = std::move(update);
    return outcome;
}

} // namespace orvo::core
