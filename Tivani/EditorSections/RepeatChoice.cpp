/*
 * Finds which repeat menu entry stands for the editor's rule, falling back to custom when no
 * preset matches.
 */
#include "Tivani/EditorSections/RepeatChoice.h"

#include "RoridoDizi/Hashing.h"
#include "Tivani/EventEditor/EditorBasics.h"

namespace orvo::app {

RepeatChoice RepeatChoice::current(const EditorBasics& basics, platform::Date start,
                                   const platform::Calendar& calendar) {
    // A rule the editor cannot read is custom, whatever it would match.
    if (basics.hasUnknownRecurrence())
        return custom();
    if (const auto matching = core::matchingRecurrencePreset(basics.recurrence(), start, calendar))
        return preset(*matching);
    return custom();
}

// The leading 1 or 0 separates custom from the presets, and equal choices hash equally because
// only the compared value goes in.
std::size_t RepeatChoice::hashValue() const {
    if (!preset_)
        return core::Hasher().combine(1).finalize();
    return core::Hasher().combine(0).combine(core::rawValue(*preset_)).finalize();
}

} // namespace orvo::app
