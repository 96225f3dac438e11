/*
 * Declares the logging category so that several source files can use it.
 */
#pragma once

#include <QLoggingCategory>

namespace orvo::app {

Q_DECLARE_LOGGING_CATEGORY(calendarServiceLog)

} // namespace orvo::app
