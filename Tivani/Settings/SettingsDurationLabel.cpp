/*
 * Writes a number of hours, minutes or days as a localized phrase, and finds the bare name of a
 * view mode's unit. The public methods choose an ICU unit and pass it to one helper, which owns it
 * from then on and formats it in the calendar's language. When ICU fails, the helper answers with
 * digits, and its callers work with that.
 */
#include "Tivani/Settings/SettingsDurationLabel.h"

#include "Tivani/Strings/Strings.h"

#include "platform/foundation/IcuText.h"

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include <memory>

namespace orvo::app {
namespace {

// The amount written in full ("6 hours", "6 horas"); digits alone when ICU cannot write it.
QString wide(int amount, icu::MeasureUnit* unit, const platform::Calendar& calendar) {
    // Taken over first, so the unit is freed on the early return too. On the normal path release()
    // hands it to icu::Measure, which deletes it itself.
    std::unique_ptr<icu::MeasureUnit> owned(unit);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(calendar.locale().icuName().constData());
    icu::MeasureFormat format(locale, UMEASFMT_WIDTH_WIDE, status);
    if (U_FAILURE(status) || !owned)
        return QString::number(amount);
    icu::Measure measure(icu::Formattable(amount), owned.release(), status);
    icu::UnicodeString text;
    icu::FieldPosition position;
    format.formatMeasures(&measure, 1, text, position, status);
    return U_SUCCESS(status) ? platform::fromIcu(text) : QString::number(amount);
}

} // namespace

QString SettingsDurationLabel::checkRange(int hours, const platform::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    // The test is on whole hours: 1 is written as one hour, while 0 and negative numbers are
    // written as 30 minutes.
    const QString duration = hours >= 1
                                 ? wide(hours, icu::MeasureUnit::createHour(status), calendar)
                                 : wide(30, icu::MeasureUnit::createMinute(status), calendar);
    return Strings::Formatter::Date::Relative::in(duration);
}

QString SettingsDurationLabel::futureDays(int days, const platform::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    return Strings::Formatter::Date::Relative::in(
        wide(days, icu::MeasureUnit::createDay(status), calendar));
}

QString SettingsDurationLabel::unitName(CalendarViewMode mode, const platform::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    icu::MeasureUnit* unit = mode == CalendarViewMode::month ? icu::MeasureUnit::createMonth(status)
                             : mode == CalendarViewMode::week ? icu::MeasureUnit::createWeek(status)
                                                              : icu::MeasureUnit::createDay(status);
    // If ICU fails, this is just "1", which the loops below strip to an empty string; the caller
    // then knows there is no name.
    QString text = wide(1, unit, calendar);
    // "1 week" → "week": the number and the spaces around it go.
    while (!text.isEmpty() && (text.front().isDigit() || text.front().isSpace()))
        text.remove(0, 1);
    // Some languages may put the number after the unit, so the end is stripped as well.
    while (!text.isEmpty() && (text.back().isDigit() || text.back().isSpace()))
        text.chop(1);
    return text;
}

} // namespace orvo::app
