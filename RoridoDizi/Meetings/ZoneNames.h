#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

#include <QString>

namespace orvo::core {

// The zone's short specific name at an instant in English, as files that leave the
// application carry it: "PDT", "GMT+1", "UTC". Empty when ICU has none.
QString zoneAbbreviation(const platform::TimeZone& zone, platform::Date at);

// The zone's short generic name in the locale ("PT", "Czechia Time"), as shown beside a
// time; empty when ICU has none.
QString zoneShortGenericName(const platform::TimeZone& zone, const platform::Locale& locale,
                             platform::Date at);

} // namespace orvo::core
