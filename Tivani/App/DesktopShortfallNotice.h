#pragma once

#include <QString>

namespace orvo::app {

// Tells the user that something asked for needs what this desktop does not have (a reminders
// application, a service manager), rather than doing nothing on screen. Returns at once: the
// box owns itself and goes when it is closed; nobody awaits it.
void showDesktopShortfall(const QString& title, const QString& text);

QString noRemindersApplicationTitle();
QString noRemindersApplicationText();

} // namespace orvo::app
