#pragma once

#include <QByteArray>

namespace orvo::app {

// How the application names itself to public web services, whose usage rules ask for a
// name that identifies it: "OrvoCalendar/<version> (<bundle identifier>)".
QByteArray serviceUserAgent();

} // namespace orvo::app
