#pragma once

#include "Tivani/Pickers/IanaZoneNames.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo::app {

// One zone the user can choose, with its offset at the moment the list was made.
struct TimeZoneOption {
    QString identifier;
    int secondsFromGMT = 0;

    // "(GMT+01:00) Europe/Paris"
    QString title() const;
};

// The offset as "GMT+05:45": sign ("+" also for zero), then two-digit hours and minutes.
QString gmtDisplayString(int secondsFromGMT);

// UTC and the zones of the time-zone database by their location names, as the system's own
// database names them ("Asia/Kolkata", not ICU's older "Asia/Calcutta").
QStringList knownTimeZoneIdentifiers(const IanaZoneNames& names = IanaZoneNames::system());

// The zones of `identifiers` that exist, ordered by their offset at `at`, and by identifier in
// the locale's case-insensitive order where offsets are equal.
std::vector<TimeZoneOption> timeZoneOptions(platform::Date at, const platform::Locale& locale,
                                            const QStringList& identifiers);

} // namespace orvo::app
