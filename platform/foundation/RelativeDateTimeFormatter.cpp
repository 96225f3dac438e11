/*
 * Turns a distance in time into localized text such as "2 days ago" with ICU's relative formatter.
 * Two dates are first reduced to calendar components; the largest nonzero one then goes, with its
 * sign, to the overload for a single amount and unit, which makes the ICU call. The settings and
 * the ICU formatter live in State, which builds the formatter on first use and drops it when a
 * setting it was built from changes. Failures give an empty text.
 */
#include "platform/foundation/RelativeDateTimeFormatter.h"

#include "platform/foundation/CalendarDays.h"
#include "platform/foundation/DateFormatterSupport.h"
#include "platform/foundation/IcuText.h"

#include <unicode/rbnf.h>
#include <unicode/reldatefmt.h>

#include <cmath>

namespace orvo::platform {
namespace {

using C = CalendarComponent;

// The units a distance between two days is measured in.
constexpr CalendarComponents kDayDistanceUnits{C::year, C::month, C::weekOfMonth, C::day};

// Largest first: the first of these that is nonzero names the distance. Weeks count
// whether given within the month or within the year.
constexpr CalendarComponent kUnitsLargestFirst[] = {
    C::year, C::month, C::weekOfMonth, C::weekOfYear, C::day, C::hour, C::minute, C::second};

// The units a distance between two dates is measured in; weeks only once.
constexpr CalendarComponents kDistanceUnits{C::year, C::month,  C::weekOfMonth, C::day,
                                            C::hour, C::minute, C::second};

// Several calendar units share one ICU unit: weekday and dayOfYear are told as days, both kinds of
// week as weeks. A unit without a case gives none, which ends as an empty text.
std::optional<URelativeDateTimeUnit> icuUnit(CalendarComponent unit) {
    switch (unit) {
    case C::year:
    case C::yearForWeekOfYear:
        return UDAT_REL_UNIT_YEAR;
    case C::month:
        return UDAT_REL_UNIT_MONTH;
    case C::weekOfMonth:
    case C::weekOfYear:
        return UDAT_REL_UNIT_WEEK;
    case C::day:
    case C::weekday:
    case C::dayOfYear:
        return UDAT_REL_UNIT_DAY;
    case C::hour:
        return UDAT_REL_UNIT_HOUR;
    case C::minute:
        return UDAT_REL_UNIT_MINUTE;
    case C::second:
        return UDAT_REL_UNIT_SECOND;
    default:
        return std::nullopt;
    }
}

UDateRelativeDateTimeFormatterStyle icuStyle(RelativeDateTimeFormatter::UnitsStyle style) {
    using Style = RelativeDateTimeFormatter::UnitsStyle;
    switch (style) {
    // Spelled-out text uses the long style too; what sets it apart is the number format chosen in
    // build().
    case Style::full:
    case Style::spellOut:
        return UDAT_STYLE_LONG;
    case Style::short_:
        return UDAT_STYLE_SHORT;
    case Style::abbreviated:
        return UDAT_STYLE_NARROW;
    }
    return UDAT_STYLE_LONG;
}

} // namespace

struct RelativeDateTimeFormatter::State {
    Locale locale;
    UnitsStyle unitsStyle = UnitsStyle::full;
    DateTimeStyle dateTimeStyle = DateTimeStyle::numeric;
    FormattingContext context = FormattingContext::unknown;

    mutable std::unique_ptr<icu::RelativeDateTimeFormatter> format;
    // Kept apart from `format`, which stays null after a failed build: the failure is remembered
    // and not tried again until invalidate().
    mutable bool built = false;

    explicit State(Locale from) : locale(std::move(from)) {}

    void invalidate() {
        format.reset();
        built = false;
    }

    // Null when ICU could not build the formatter. The pointer is good only until the next
    // invalidate(), which frees the object.
    const icu::RelativeDateTimeFormatter* ensureBuilt() const {
        if (!built) {
            build();
            built = true;
        }
        return format.get();
    }

private:
    void build() const {
        const icu::Locale icuLocale =
            formatting::icuLocale(locale, Calendar::Identifier::gregorian);
        UErrorCode status = U_ZERO_ERROR;
        // Spelled-out amounts are ICU's spell-out rules in place of the digits.
        icu::NumberFormat* numbers = nullptr;
        // In the other styles `numbers` stays null, and ICU uses the locale's default number
        // format.
        if (unitsStyle == UnitsStyle::spellOut) {
            auto spellOut = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT,
                                                                         icuLocale, status);
            if (U_FAILURE(status))
                return;
            // Released only after the status check, so that a failed number format is still freed
            // by its unique_ptr.
            numbers = spellOut.release();
        }
        // The formatter adopts the number format, even when it fails.
        auto candidate = std::make_unique<icu::RelativeDateTimeFormatter>(
            icuLocale, numbers, icuStyle(unitsStyle), formatting::icuCapitalization(context),
            status);
        if (U_SUCCESS(status))
            format = std::move(candidate);
    }
};

RelativeDateTimeFormatter::RelativeDateTimeFormatter(const Locale& locale)
    : state_(std::make_unique<State>(locale)) {}

RelativeDateTimeFormatter::~RelativeDateTimeFormatter() = default;

// The style decides both the ICU width and the number format, which are fixed when the formatter
// is built, so it has to be built anew.
void RelativeDateTimeFormatter::setUnitsStyle(UnitsStyle style) {
    state_->unitsStyle = style;
    state_->invalidate();
}

void RelativeDateTimeFormatter::setDateTimeStyle(DateTimeStyle style) {
    // Chosen per call, not built into the ICU formatter.
    state_->dateTimeStyle = style;
}

void RelativeDateTimeFormatter::setFormattingContext(FormattingContext context) {
    state_->context = context;
    state_->invalidate();
}

QString RelativeDateTimeFormatter::localizedString(Date date, Date relativeTo,
                                                   const Calendar& calendar) const {
    if (!formatting::icuTime(date) || !formatting::icuTime(relativeTo))
        return {};
    // Measured from `relativeTo` to `date`, so a date in the future gives positive amounts and one
    // in the past negative ones.
    return localizedString(calendar.dateComponents(kDistanceUnits, relativeTo, date));
}

QString RelativeDateTimeFormatter::localizedDayString(Date date, Date relativeTo,
                                                      const Calendar& calendar) const {
    if (!formatting::icuTime(date) || !formatting::icuTime(relativeTo))
        return {};
    const DateComponents distance =
        calendarDayDistance(kDayDistanceUnits, relativeTo, date, calendar);
    // The hour, minute and second entries in this list are not among the units asked for above, so
    // the distance is told in days or larger.
    for (auto unit : kUnitsLargestFirst) {
        const int amount = distance.value(unit).value_or(0);
        if (amount != 0)
            return localizedString(amount, unit);
    }
    // Two dates on the same day are told in days, "today" in the named style, and not as "now"
    // like the zero distance of the other overloads.
    return localizedString(0.0, C::day);
}

// Smaller units are dropped without rounding: an hour of -1 with a minute of -30 gives "1 hour
// ago".
QString RelativeDateTimeFormatter::localizedString(const DateComponents& components) const {
    for (auto unit : kUnitsLargestFirst) {
        // A component that is not set counts as zero and is passed over.
        const int amount = components.value(unit).value_or(0);
        if (amount != 0)
            return localizedString(amount, unit);
    }
    return localizedString(0.0, C::second);
}

QString RelativeDateTimeFormatter::localizedString(double amount, CalendarComponent unit) const {
    const auto icuUnitValue = icuUnit(unit);
    const auto* format = state_->ensureBuilt();
    if (!icuUnitValue || !format || !std::isfinite(amount))
        return {};
    // ICU writes -0 as "0 days ago".
    const double offset = amount == 0 ? 0.0 : amount;
    icu::UnicodeString text;
    UErrorCode status = U_ZERO_ERROR;
    // format() uses a word where the locale has one, such as "yesterday" for -1 day, and otherwise
    // falls back to the number; formatNumeric() always writes the number.
    if (state_->dateTimeStyle == DateTimeStyle::named)
        format->format(offset, *icuUnitValue, text, status);
    else
        format->formatNumeric(offset, *icuUnitValue, text, status);
    return U_SUCCESS(status) ? fromIcu(text) : QString();
}

} // namespace orvo::platform
