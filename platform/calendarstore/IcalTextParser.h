#pragma once

#include <QByteArrayView>

#include <libical/ical.h>

namespace orvo::platform::calendarstore {

// Parses iCalendar text as libical's own string parser does, line for line, in time linear
// in the text: libical's string reader looks for the end of a line afresh for every few
// bytes it hands over, so a long line (or a file whose lines end in CR alone) costs time
// growing with its square. Returns the parsed component (owned by the caller), or null.
icalcomponent* parseIcalText(QByteArrayView text);

} // namespace orvo::platform::calendarstore
