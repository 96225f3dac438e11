#pragma once

#include <QString>

namespace orvo::platform::calendarstore {

// A new local account with one calendar of events and one list of reminders.
struct NewLocalAccount {
    QString title;
    QString calendarTitle;
    QString remindersTitle;
    QString calendarColor = QStringLiteral("#1BADF8");
    QString remindersColor = QStringLiteral("#FF9500");
};

// Writes the account's folder under `root`: built whole under a hidden temporary name (which
// the store never reads), folders 0700 and files 0600, then renamed into place in one step,
// so that a reader sees either no account or all of it. The folder is named "local", or
// "local-2", "local-3"… when that name is taken. Returns the folder's name. Throws
// CalendarStoreError.
QString writeLocalAccountFolder(const QString& root, const NewLocalAccount& account);

} // namespace orvo::platform::calendarstore
