#pragma once

#include "platform/foundation/Locale.h"
#include "platform/weather/Temperature.h"

#include <QString>

namespace orvo::app {

// A forecast temperature as the locale shows weather ("21°"), in the locale's own scale,
// rounded to whole degrees.
QString temperatureText(platform::Temperature temperature,
                        const platform::Locale& locale = platform::Locale::current());

} // namespace orvo::app
