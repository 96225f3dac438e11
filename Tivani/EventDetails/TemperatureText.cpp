/*
 * Turns a temperature into short localized text through ICU's number formatter, which picks the
 * scale the locale uses for weather and rounds to an integer. If ICU reports an error, a plain
 * rounded number with a degree sign is returned instead.
 */
#include "Tivani/EventDetails/TemperatureText.h"

#include "platform/foundation/IcuLocale.h"
#include "platform/foundation/IcuText.h"

#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

#include <cmath>

namespace orvo::app {

QString temperatureText(platform::Temperature temperature, const platform::Locale& locale) {
    using namespace icu::number;
    UErrorCode status = U_ZERO_ERROR;
    // Names the scale the value is in, not the one shown: with the "weather" usage ICU converts,
    // so 70 Fahrenheit reads as 21 in a Celsius locale.
    const icu::MeasureUnit unit = temperature.unit == platform::TemperatureUnit::fahrenheit
                                      ? icu::MeasureUnit::getFahrenheit()
                                      : icu::MeasureUnit::getCelsius();
    const LocalizedNumberFormatter formatter =
        NumberFormatter::withLocale(
            platform::icuLocale(locale, platform::Calendar::Identifier::gregorian))
            .unit(unit)
            .usage("weather")
            .unitWidth(UNUM_UNIT_WIDTH_NARROW)
            .precision(Precision::integer());
    const FormattedNumber formatted = formatter.formatDouble(temperature.value, status);
    const icu::UnicodeString text = formatted.toString(status);
    // One check covers both calls, because ICU does nothing once the status holds a failure. The
    // fallback keeps the value's own scale.
    if (U_FAILURE(status))
        return QString::number(std::lround(temperature.value)) + QChar(0x00B0);
    return platform::fromIcu(text);
}

} // namespace orvo::app
