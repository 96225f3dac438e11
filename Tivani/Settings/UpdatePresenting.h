#pragma once

#include <QString>
#include <QUrl>

namespace orvo::app {

// How the updater tells the user what a check found. Main thread only.
class UpdatePresenting {
public:
    virtual ~UpdatePresenting() = default;

    // This copy cannot check: the package manager updates it; `page` is the download page.
    virtual void showUnavailable(const QUrl& page) = 0;
    virtual void showUpToDate(const QString& version) = 0;
    // A check the user asked for found a newer version; the notice offers its page.
    virtual void showNewVersion(const QString& version, const QUrl& page) = 0;
    // The daily check found one: a desktop notification.
    virtual void notifyNewVersion(const QString& version, const QUrl& page) = 0;
    virtual void showFailure(const QString& message) = 0;
};

} // namespace orvo::app
