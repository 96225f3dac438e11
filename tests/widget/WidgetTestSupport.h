/*
 * Builds calendars and calendar entries for the widget tests, with defaults for what a test does
 * not care about.
 */
#pragma once

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "tests/RoridoDizi/Snapshot/SnapshotTestSupport.h"

#include <QString>

namespace orvo::test {

inline platform::Calendar calendarIn(const char* zone, const char* locale = "en_US") {
    // The zone must be one that TimeZone knows, because the result of fromIdentifier is
    // dereferenced unchecked. The locale defaults to "en_US" whatever the environment says.
    return platform::Calendar(platform::Calendar::Identifier::gregorian,
                              platform::Locale(QString::fromLatin1(locale)),
                              *platform::TimeZone::fromIdentifier(QString::fromLatin1(zone)));
}

inline core::AgendaSnapshot::CalendarInfo calendarInfo(QString id, QString title,
                                                       bool isReminderList = false,
                                                       QString account = QStringLiteral("Local")) {
    // Each entry gets the same colour, so tests cannot tell them apart by it.
    return {std::move(id), std::move(title), std::move(account), QStringLiteral("#3499FF"),
            isReminderList};
}

} // namespace orvo::test
