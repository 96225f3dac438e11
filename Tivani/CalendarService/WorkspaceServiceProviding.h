#pragma once

#include "Tivani/Agenda/AgendaMode.h"
#include "Tivani/MonthGrid/CalendarViewMode.h"

#include "platform/foundation/Date.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvo::core {
struct EventModel;
}

namespace orvo::app {

// The desktop workspace: opening an address in the application that handles it, and finding
// the applications (by desktop-entry id) that handle a scheme or a content type.
class WorkspaceServiceProviding {
public:
    virtual ~WorkspaceServiceProviding() = default;

    // Whether the address was handed to an application.
    virtual bool open(const QUrl& url) = 0;

    // The desktop-entry id of the application that opens the address by default.
    virtual std::optional<QString> applicationFor(const QUrl&) const { return std::nullopt; }
    virtual QStringList applicationsFor(const QUrl&) const { return {}; }
    // The same for a content type ("text/html").
    virtual std::optional<QString> applicationForType(const QString&) const { return std::nullopt; }
    virtual QStringList applicationsForType(const QString&) const { return {}; }
    // Opens the one address with the given application; false when it was not started.
    virtual bool openWith(const QUrl&, const QString& /*desktopId*/) { return false; }

    // A link written exactly as given, for applications that read it as text (their host
    // names in mixed case, or hosts that are not host names).
    virtual bool openLink(const QString& text) { return open(QUrl(text)); }

    // Whether some application handles the address that `text` names ("msteams:").
    bool supports(const QString& text) const {
        const QUrl url(text, QUrl::StrictMode);
        return url.isValid() && !url.scheme().isEmpty() && applicationFor(url).has_value();
    }

    // The content type whose default application stands for the desktop's reminders
    // application: the desktop has no scheme of its own for to-do lists.
    static inline const QString remindersContentType = QStringLiteral("text/calendar");

    // Shows the date in this application's agenda window, in the mode of the same name;
    // returns at once and the window comes on a later turn of the main loop.
    void open(platform::Date date, CalendarViewMode mode);
    static AgendaMode agendaMode(CalendarViewMode mode);
    // An event or a reminder where the user opens them (the agenda window at its day, or the
    // other calendar application chosen in the settings); returns at once.
    void open(const core::EventModel& event) { openInCalendarApp(event); }
    // Starts the desktop's reminders application, every popover closed first; false, and
    // nothing started, when the desktop has none: no application for to-do lists, only this
    // one, or only one that runs in a terminal (nothing would show on screen).
    bool openReminders();

    // What the operations above are built on.
    virtual void openInCalendarApp(const core::EventModel&) {}
    virtual void showAgendaWindow(platform::Date, AgendaMode) {}
    virtual void closePopovers() {}
    // Starts the application with nothing to open; false when it did not start.
    virtual bool launch(const QString& /*desktopId*/) { return false; }
    virtual bool runsInTerminal(const QString& /*desktopId*/) const { return false; }
};

} // namespace orvo::app
