#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace orvo::kit {
struct OrvoKitEnvironment;
}

namespace orvo::app {

// The about pane: the kit's about view with this application's name, tagline, version and
// credit line, and the check for updates when an action is given.
class AboutSettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int paneWidth = 460;

    // The environment outlives the view. `upstreamAuthor` names the original project's author
    // in the credit line.
    AboutSettingsView(const kit::OrvoKitEnvironment& environment, QString upstreamAuthor,
                      std::function<void()> onCheckForUpdates, QWidget* parent = nullptr);

    // "1.5.1 (42)"; the short version alone when the build number is "1".
    static QString versionText(const QString& shortVersion, const QString& buildNumber);
};

} // namespace orvo::app
