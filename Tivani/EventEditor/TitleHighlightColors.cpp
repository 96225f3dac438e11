/*
 * Maps the parts recognised in a title to colours, and packs a text range and its colour into a
 * highlight. tokenColor goes through titleColor, so a token and a title part of the same kind
 * share one colour; only a matched calendar brings its own.
 */
#include "Tivani/EventEditor/TitleHighlightColors.h"

#include "Tivani/MonthGrid/GridColor.h"

#include <limits>

namespace orvo::app {

namespace {

QColor named(core::CalendarColor::Named name) {
    return calendarQColor(core::CalendarColor::named(name), false);
}

} // namespace

QColor titleColor(TitleColor kind) {
    using Named = core::CalendarColor::Named;
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // without a colour; the gray after the switch serves values outside the enum.
    switch (kind) {
    case TitleColor::date:
        return named(Named::systemBlue);
    case TitleColor::time:
        return named(Named::systemOrange);
    case TitleColor::duration:
        return named(Named::systemGreen);
    case TitleColor::allDay:
        return named(Named::systemPurple);
    case TitleColor::unmatchedCalendar:
        return named(Named::systemGray);
    case TitleColor::recurrence:
        return named(Named::systemPink);
    case TitleColor::teams:
        // Calendars have no indigo of their own; the desktop's system indigo.
        return QColor(88, 86, 214);
    case TitleColor::email:
        return named(Named::systemTeal);
    case TitleColor::place:
        return named(Named::systemBrown);
    }
    return named(Named::systemGray);
}

QColor tokenColor(core::EventTitleTokenKind kind,
                  const std::optional<core::CalendarColor>& matchedCalendar) {
    using Kind = core::EventTitleTokenKind;
    switch (kind) {
    case Kind::date:
        return titleColor(TitleColor::date);
    case Kind::time:
        return titleColor(TitleColor::time);
    case Kind::duration:
        return titleColor(TitleColor::duration);
    case Kind::allDay:
        return titleColor(TitleColor::allDay);
    case Kind::calendar:
        return matchedCalendar ? calendarQColor(*matchedCalendar, false)
                               : titleColor(TitleColor::unmatchedCalendar);
    }
    return titleColor(TitleColor::unmatchedCalendar);
}

EventTitleHighlight titleHighlight(platform::TextRange range, QColor color) {
    // Both numbers are clamped before they are cast to int: a length of 3000000000 becomes
    // 2147483647 and a location of -1 becomes 0.
    constexpr qsizetype limit = std::numeric_limits<int>::max();
    EventTitleHighlight highlight;
    highlight.location = static_cast<int>(std::clamp<qsizetype>(range.location, 0, limit));
    highlight.length = static_cast<int>(std::clamp<qsizetype>(range.length, 0, limit));
    highlight.color = color;
    return highlight;
}

} // namespace orvo::app
