#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Events/EventUpdate.h"

#include <vector>

namespace orvo::core {

// An edit of an event that someone else changed after the edit began. A field the edit
// carries is written when nobody else changed it; when someone did, their value stays if the
// edit carries the field only as it was, and the field is a conflict if the edit changes it
// too. Fields the edit does not carry are not looked at: the stored values stay.
class EditMerge {
public:
    // The parts of an event an edit may change, each compared as a whole.
    enum class Field { title, times, location, url, notes, recurrence, alerts, availability };

    struct Outcome {
        EventUpdate update;           // what may be written over the stored event
        std::vector<Field> conflicts; // changed on both sides; nothing may be written
    };

    // `mine` is the stored event with the whole of `update` applied, as the source would save
    // it; the three events are compared as the source reads them.
    static Outcome resolve(const EventModel& original, const EventModel& stored,
                           const EventModel& mine, EventUpdate update);
};

} // namespace orvo::core
