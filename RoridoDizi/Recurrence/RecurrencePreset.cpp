/*
 * Turns each fixed repeat choice into its identifier, its menu title and a recurrence rule, and
 * finds the choice that an existing rule amounts to. The way back always searches the list of
 * presets through the forward functions, so a new preset must be added to that list and to each
 * switch. Rules made here may leave the day open; matching therefore completes both sides for the
 * same start before comparing them.
 */
#include "RoridoDizi/Recurrence/RecurrencePreset.h"

#include "RoridoDizi/L10n.h"

namespace orvo::core {

QString rawValue(RecurrencePreset preset) {
    switch (preset) {
    case RecurrencePreset::never:
        return QStringLiteral("never");
    case RecurrencePreset::daily:
        return QStringLiteral("daily");
    case RecurrencePreset::weekdays:
        return QStringLiteral("weekdays");
    case RecurrencePreset::weekly:
        return QStringLiteral("weekly");
    case RecurrencePreset::biweekly:
        return QStringLiteral("biweekly");
    case RecurrencePreset::monthly:
        return QStringLiteral("monthly");
    case RecurrencePreset::yearly:
        return QStringLiteral("yearly");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

// The match is exact, including case. The text "never" gives the preset never, which is different
// from none for an unknown text.
std::optional<RecurrencePreset> recurrencePresetFromRaw(const QString& text) {
    for (RecurrencePreset preset : kAllRecurrencePresets) {
        if (rawValue(preset) == text)
            return preset;
    }
    return std::nullopt;
}

QString title(RecurrencePreset preset) {
    switch (preset) {
    case RecurrencePreset::never:
        return L10n::text(QStringLiteral("Nunca"), QStringLiteral("Never"));
    case RecurrencePreset::daily:
        return L10n::text(QStringLiteral("Todo dia"), QStringLiteral("Every day"));
    case RecurrencePreset::weekdays:
        return L10n::text(QStringLiteral("Dias úteis"), QStringLiteral("Weekdays"));
    case RecurrencePreset::weekly:
        return L10n::text(QStringLiteral("Toda semana"), QStringLiteral("Every week"));
    case RecurrencePreset::biweekly:
        return L10n::text(QStringLiteral("A cada 2 semanas"), QStringLiteral("Every 2 weeks"));
    case RecurrencePreset::monthly:
        return L10n::text(QStringLiteral("Todo mês"), QStringLiteral("Every month"));
    case RecurrencePreset::yearly:
        return L10n::text(QStringLiteral("Todo ano"), QStringLiteral("Every year"));
    }
    return {};
}

std::optional<EventRecurrence> rule(RecurrencePreset preset) {
    using Frequency = EventRecurrence::Frequency;
    switch (preset) {
    case RecurrencePreset::never:
        return std::nullopt;
    case RecurrencePreset::daily:
        return EventRecurrence::daily();
    case RecurrencePreset::weekdays:
        return EventRecurrence::weekdaysOnly();
    case RecurrencePreset::weekly:
        return EventRecurrence::weekly();
    case RecurrencePreset::biweekly:
        // No weekday is named, so the series repeats every second week on the weekday it starts
        // on.
        return EventRecurrence(Frequency::weekly, 2, {}, std::nullopt, std::nullopt, std::nullopt,
                               EventRecurrence::End::never());
    case RecurrencePreset::monthly:
        return EventRecurrence::monthly();
    case RecurrencePreset::yearly:
        return EventRecurrence::yearly();
    }
    return std::nullopt;
}

std::optional<RecurrencePreset>
matchingRecurrencePreset(const std::optional<EventRecurrence>& recurrence, platform::Date start,
                         const platform::Calendar& calendar) {
    if (!recurrence)
        return RecurrencePreset::never;
    // Without this step an open rule would not equal one that spells out its day. For a start on a
    // Tuesday, the weekly preset has no weekdays and resolves to {3}, which matches a rule that
    // already says {3}.
    EventRecurrence target = recurrence->resolved(start, calendar);
    // Equality includes the end, so a weekly rule limited to 10 occurrences would otherwise fail
    // to match the weekly preset.
    target.end = EventRecurrence::End::never();
    for (RecurrencePreset preset : kAllRecurrencePresets) {
        const auto candidate = rule(preset);
        // The never preset has no rule and is passed over here; it was already answered above. The
        // first match in list order wins, and a rule such as every third week runs through to
        // none.
        if (candidate && candidate->resolved(start, calendar) == target)
            return preset;
    }
    return std::nullopt;
}

} // namespace orvo::core
