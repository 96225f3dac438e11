/*
 * Maps each source kind to its stored text and back.
 */
#include "RoridoDizi/Sources/CalendarSourceKind.h"

namespace orvo::core {

QString rawValue(CalendarSourceKind kind) {
    switch (kind) {
    case CalendarSourceKind::eventKit:
        return QStringLiteral("eventKit");
    case CalendarSourceKind::microsoft:
        return QStringLiteral("microsoft");
    }
    return {};
}

// Searches by way of rawValue, so the two directions cannot drift apart. The match is exact:
// "Microsoft" or an empty text gives none.
std::optional<CalendarSourceKind> calendarSourceKindFromRaw(const QString& text) {
    for (CalendarSourceKind kind : kAllCalendarSourceKinds) {
        if (rawValue(kind) == text)
            return kind;
    }
    return std::nullopt;
}

} // namespace orvo::core
