/*
 * Defines the one logging category that the calendar service's messages share.
 */
#include "Tivani/CalendarService/CalendarServiceLog.h"

namespace orvo::app {

Q_LOGGING_CATEGORY(calendarServiceLog, "com.mavelin.orvo.agenda.calendar-service")

} // namespace orvo::app
