#pragma once

#include <QList>
#include <QUrl>

namespace orvo::app {

class StartupSteps;

// The composition root: builds every service in one fixed order when launching has finished,
// chooses the first window, and answers the two requests that reach a running copy: links to
// open and "show yourself again". Without a tray to show the items in, the agenda window is
// the only way in, so it opens whatever presence the user stored.
//
// Main thread only; lives for the life of the process.
class AppDelegate {
public:
    explicit AppDelegate(StartupSteps& steps);

    // Nothing in a test run or a preview process.
    void applicationDidFinishLaunching(bool launchedAtLogin);
    // The services and the first window.
    void finishLaunching(bool launchedAtLogin);

    // Only the first link is used; host "agenda" shows the agenda window, anything else is a
    // deep link for the popover.
    void openURLs(const QList<QUrl>& urls);
    // Another start of the application.
    void reopen();
    // A click on one of the application's own notifications: the next reopen is its echo.
    void notificationTapped() { skipReopen_ = true; }

    bool skipReopen() const { return skipReopen_; }

private:
    void finishIntroduction(bool chosenShowInDock, bool openWindow);

    StartupSteps& steps_;
    bool skipReopen_ = false;
    bool started_ = false;
};

} // namespace orvo::app
