#pragma once

#include "Tivani/Settings/AutomaticUpdatesModel.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace orvo::kit {
struct OrvoKitEnvironment;
class OrvoToggleRow;
} // namespace orvo::kit

namespace orvo::app {

class AutomaticUpdateChecking;

// The about pane: the kit's about view with this application's name, tagline, version and
// credit line, the check for updates when an action is given, and the switch of the daily
// check when the updater can check by itself.
class AboutSettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int paneWidth = 460;

    // The environment and the updater outlive the view. `upstreamAuthor` names the original
    // project's author in the credit line; empty means the configured one.
    AboutSettingsView(const kit::OrvoKitEnvironment& environment, QString upstreamAuthor,
                      std::function<void()> onCheckForUpdates,
                      AutomaticUpdateChecking* automaticUpdates = nullptr,
                      QWidget* parent = nullptr);

    // The original project's author as the build names it (ORVO_UPSTREAM_AUTHOR); its
    // authors as a group when the build names no one.
    static QString configuredUpstreamAuthor();
    // "1.5.1 (42)"; the short version alone when the build number is "1".
    static QString versionText(const QString& shortVersion, const QString& buildNumber);

    // The switch of the daily check; null when there is none.
    kit::OrvoToggleRow* automaticSwitch() const { return switch_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeSwitch();

    std::optional<AutomaticUpdatesModel> automatic_;
    kit::OrvoToggleRow* switch_ = nullptr;
};

} // namespace orvo::app
