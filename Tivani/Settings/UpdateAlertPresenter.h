#pragma once

#include "Tivani/Settings/UpdatePresenting.h"

#include <functional>

namespace orvo::app {

// The updater's answers as alerts, and the daily check's find as a desktop notification.
// Texts from the feed are shown as plain text.
class UpdateAlertPresenter final : public UpdatePresenting {
public:
    struct Actions {
        // Opens the download page (an https address) with the desktop's browser.
        std::function<void(const QUrl&)> openPage;
        // Posts a desktop notification.
        std::function<void(const QString& title, const QString& body)> notify;
    };

    explicit UpdateAlertPresenter(Actions actions) : actions_(std::move(actions)) {}

    void showUnavailable(const QUrl& page) override;
    void showUpToDate(const QString& version) override;
    void showNewVersion(const QString& version, const QUrl& page) override;
    void notifyNewVersion(const QString& version, const QUrl& page) override;
    void showFailure(const QString& message) override;

    // The texts, for the alerts and the tests.
    static QString unavailableTitle();
    static QString unavailableText(const QUrl& page);
    static QString newVersionText(const QString& version);

private:
    Actions actions_;
};

} // namespace orvo::app
