#pragma once

#include <QByteArray>

#include <libical/ical.h>

namespace orvo::platform::calendarstore {

// libical's reader drops the white space at both ends of a property's value, so a title kept
// as " Rent " would come back as "Rent" from any rewrite of its file, whatever the rewrite was
// for. This puts back, in each event or reminder of `calendar`, the title, location and notes
// exactly as `text` (the file the calendar was parsed from) holds them.
void restoreTextValueEdges(icalcomponent* calendar, const QByteArray& text);

} // namespace orvo::platform::calendarstore
