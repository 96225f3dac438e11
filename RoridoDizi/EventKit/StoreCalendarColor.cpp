/*
 * Turns a stored colour text of six or eight hex digits, with or without a leading #, into a
 * CalendarColor, telling a missing colour from an unreadable one.
 */
#include "RoridoDizi/EventKit/StoreCalendarColor.h"

namespace orvo::core {

CalendarColor calendarColor(const std::optional<QString>& storeColor) {
    if (!storeColor)
        return CalendarColor::controlAccent;
    const QString text = storeColor->trimmed();
    const QString digits = text.startsWith(u'#') ? text.mid(1) : text;
    const bool rightLength = digits.size() == 6 || digits.size() == 8;
    bool isHex = false;
    const uint value = digits.toUInt(&isHex, 16);
    if (!rightLength || !isHex)
        return CalendarColor::fallback;
    // Alpha comes last in the eight-digit form: FF800080 shifts to FF8000, and the remaining 80
    // gives 128/255, about 0.5.
    const uint rgb = digits.size() == 8 ? value >> 8 : value;
    const double alpha = digits.size() == 8 ? static_cast<double>(value & 0xFFu) / 255.0 : 1.0;
    return CalendarColor::srgb(static_cast<double>((rgb >> 16) & 0xFFu) / 255.0,
                               static_cast<double>((rgb >> 8) & 0xFFu) / 255.0,
                               static_cast<double>(rgb & 0xFFu) / 255.0, alpha);
}

} // namespace orvo::core
