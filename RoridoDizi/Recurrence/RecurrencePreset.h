#pragma once

#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <array>
#include <optional>

namespace orvo::core {

// The fixed choices of the editor's repeat menu, in menu order.
enum class RecurrencePreset { never, daily, weekdays, weekly, biweekly, monthly, yearly };

inline constexpr std::array<RecurrencePreset, 7> kAllRecurrencePresets = {
    RecurrencePreset::never,  RecurrencePreset::daily,    RecurrencePreset::weekdays,
    RecurrencePreset::weekly, RecurrencePreset::biweekly, RecurrencePreset::monthly,
    RecurrencePreset::yearly};

// "never", "daily", …; also the preset's identifier in lists.
QString rawValue(RecurrencePreset preset);
std::optional<RecurrencePreset> recurrencePresetFromRaw(const QString& rawValue);

// The menu title in the user's language, chosen on each call.
QString title(RecurrencePreset preset);
// None for `never`.
std::optional<EventRecurrence> rule(RecurrencePreset preset);

// The preset a rule amounts to for a series starting at `start`, its end aside: `never`
// for no rule, none when no preset fits (a custom repetition).
std::optional<RecurrencePreset>
matchingRecurrencePreset(const std::optional<EventRecurrence>& recurrence, platform::Date start,
                         const platform::Calendar& calendar);

} // namespace orvo::core
