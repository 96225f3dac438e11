#pragma once

#include "Tivani/CalendarService/WorkspaceServiceProviding.h"

#include "Tivani/Services/CalendarApp.h"
#include "Tivani/Services/SleepWakeMonitor.h"

#include "RoridoDizi/Events/EventModel.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace orvo::app {

// The desktop workspace: opens addresses of the allowed schemes in the applications the
// desktop chose for them (never through a shell), and tells which applications handle a
// scheme or a content type. Main thread only.
class CalendarAppProvider;
class LocalStorageProvider;

class Workspace final : public WorkspaceServiceProviding {
public:
    // This application's own windows, reached when an event or a date is opened; each may be
    // none, and then nothing is shown.
    struct Windows {
        std::function<void(platform::Date, AgendaMode)> showAgenda;
        std::function<void()> closePopovers;
    };

    // Each may be none in tests: then events are not opened and nothing wakes.
    Workspace(LocalStorageProvider* localStorage = nullptr,
              std::shared_ptr<CalendarAppProvider> calendarAppProvider = nullptr,
              std::unique_ptr<SleepWakeMonitor> wake = nullptr, Windows windows = {});
    ~Workspace() override;

    using WorkspaceServiceProviding::open;

    // Where the workspace's notices come from: `didWake` after the computer slept.
    SleepWakeMonitor* notificationCenter() const { return wake_.get(); }
    // In the calendar application the user chose; returns at once.
    void openInCalendarApp(const core::EventModel& event) override;
    // On the main thread, after the current work, whichever thread asks.
    void showAgendaWindow(platform::Date date, AgendaMode mode) override;
    void closePopovers() override;
    bool launch(const QString& desktopId) override;
    bool runsInTerminal(const QString& desktopId) const override;

    // The schemes the application ever hands to another program.
    static const QStringList& allowedSchemes();
    static bool isAllowed(const QUrl& url);

    bool open(const QUrl& url) override;
    std::optional<QString> applicationFor(const QUrl& url) const override;
    QStringList applicationsFor(const QUrl& url) const override;
    std::optional<QString> applicationForType(const QString& contentType) const override;
    QStringList applicationsForType(const QString& contentType) const override;
    bool openWith(const QUrl& url, const QString& desktopId) override;
    // Through the scheme's default application, the text passed on untouched; only for the
    // allowed schemes and links of at most 4 KiB.
    bool openLink(const QString& text) override;

private:
    LocalStorageProvider* localStorage_;
    std::shared_ptr<CalendarAppProvider> calendarAppProvider_;
    std::unique_ptr<SleepWakeMonitor> wake_;
    Windows windows_;
};

} // namespace orvo::app
