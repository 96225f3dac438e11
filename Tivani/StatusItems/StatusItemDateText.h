#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvo::app {

// The date item's text, computed every second: keeps its formatter between ticks and makes a
// new one only when the calendar, the style or the resolved pattern changes.
class StatusItemDateText {
public:
    // The Chinese lunar date of a day as one text (month name then day name); none where it
    // cannot be told.
    using LunarText =
        std::function<std::optional<QString>(platform::Date, const platform::Calendar&)>;

    struct Options {
        int dateStyle = 1; // 1 short … 4 full; anything else: the custom pattern
        QString dateFormat;
        bool showLunarDate = false;
        friend bool operator==(const Options&, const Options&) = default;
    };

    // Without `lunarText`, the Chinese calendar's month and day names.
    explicit StatusItemDateText(LunarText lunarText = {});

    QString text(const Options& options, platform::Date now, const platform::Calendar& calendar);

    // Shown when the style or pattern gives nothing.
    static QString placeholder() { return QStringLiteral("???"); }

private:
    platform::DateFormatter& formatter(const Options& options, platform::Date now,
                                       const platform::Calendar& calendar);

    LunarText lunarText_;
    std::optional<platform::Calendar> calendar_;
    int dateStyle_ = -1;
    QString pattern_;
    platform::DateFormatter formatter_;
};

// Whether the pattern shows hours, minutes or seconds (also inside quoted text).
bool dateFormatContainsTime(const QString& pattern);

} // namespace orvo::app
