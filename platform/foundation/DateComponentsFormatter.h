#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"

#include <QString>

#include <optional>

namespace orvo::platform {

// Tells a span of time in calendar units ("1h 30m", "2 hr, 5 min", "1 day, 3 hours") through
// ICU's measure formats. The ICU formats are shared per thread, one per locale and width, so
// making one of these per row costs nothing.
class DateComponentsFormatter {
public:
    // abbreviated "1h 30m", short_ "1 hr, 30 min", full "1 hour, 30 minutes".
    enum class UnitsStyle { abbreviated, short_, full };
    // Which zero-valued units are left out; `dropAll` shows at least the smallest allowed unit.
    enum class ZeroFormattingBehavior { none, dropLeading, dropAll };

    // Measures spans in the calendar (its zone decides where days begin) and writes them in its
    // locale. Allowed units: hours and minutes; no cap on the number of units; zeros dropped.
    explicit DateComponentsFormatter(Calendar calendar);

    void setUnitsStyle(UnitsStyle style) { unitsStyle_ = style; }
    // Of year, month, weekOfMonth, day, hour, minute and second; others are ignored.
    void setAllowedUnits(CalendarComponents units) { allowedUnits_ = units; }
    // The largest units that are shown; 0 shows every unit.
    void setMaximumUnitCount(int count) { maximumUnitCount_ = count; }
    void setZeroFormattingBehavior(ZeroFormattingBehavior behavior) { zeroBehavior_ = behavior; }

    const Calendar& calendar() const { return calendar_; }

    // None when either date is not finite, no unit is allowed or ICU cannot format the locale.
    std::optional<QString> string(Date from, Date to) const;
    std::optional<QString> string(const DateComponents& components) const;

private:
    Calendar calendar_;
    UnitsStyle unitsStyle_ = UnitsStyle::abbreviated;
    CalendarComponents allowedUnits_{CalendarComponent::hour, CalendarComponent::minute};
    int maximumUnitCount_ = 0;
    ZeroFormattingBehavior zeroBehavior_ = ZeroFormattingBehavior::dropAll;
};

} // namespace orvo::platform
