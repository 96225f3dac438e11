#pragma once

#include "Tivani/Onboarding/AgendaOnboardingModel.h"

#include "OrvoKit/Onboarding/OrvoOnboardingPanelController.h"
#include "OrvoKit/Texts/OrvoLanguage.h"

#include <QHash>
#include <QObject>
#include <QProcessEnvironment>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace orvo::kit {
class OrvoPreferences;
}

namespace orvo::app {

// Decides at launch whether the first-run introduction shows, shows it in the kit's panel,
// and holds back requests for the agenda window while the panel is on screen. One for the
// life of the application, made by the start-up; main thread only.
class AgendaOnboardingCoordinator : public QObject {
    Q_OBJECT

public:
    static inline const QString environmentSwitch = QStringLiteral("ORVO_ONBOARDING");
    static constexpr QSize panelSize{520, 300};

    struct Dependencies {
        // Keeps the completion flag and the presence choice; outlives the coordinator.
        kit::OrvoPreferences* preferences = nullptr;
        // Whether the user answered the calendar permission before.
        std::function<bool()> accessDetermined;
        std::function<bool()> accessGranted;
        // A stand-in for the panel's visibility, for tests; none asks the panel.
        std::function<bool()> panelVisible;
        // The introduction's view over its model.
        std::function<QWidget*(AgendaOnboardingModel&, kit::OrvoLanguage)> makeView;
        std::function<bool()> isPortuguese;

        // What showing the introduction again needs of the running application; each may be
        // none. Closes the modal dialog on screen, true when there was one.
        std::function<bool()> dismissModalWindow;
        std::function<void()> closePopovers;
        // Runs the work after the delay on the main thread; none: a single-shot timer.
        std::function<void(std::chrono::milliseconds, std::function<void()>)> schedule;
        // Whether the agenda window is on screen, and how the application takes its presence
        // again once the introduction shown from the settings ends.
        std::function<bool()> agendaWindowVisible;
        std::function<void(bool showInTaskbar)> applyPresence;
    };

    // How long a dismissed dialog is given to leave the screen before the panel comes.
    static constexpr std::chrono::milliseconds afterModalDelay{150};

    explicit AgendaOnboardingCoordinator(Dependencies dependencies, QObject* parent = nullptr);
    ~AgendaOnboardingCoordinator() override;

    // Whether the introduction is to show now; may mark it completed for a user who used the
    // application before, and hands the first access request to the introduction.
    bool prepareAtLaunch(const QStringList& persistedKeys, const QProcessEnvironment& environment);
    void show(std::function<void()> requestAccess, std::function<void(bool)> onFinish);
    // Forgets that the introduction was seen and shows it again once the screen is clear:
    // after a dialog on screen is dismissed, and with every popover closed.
    void review(std::function<void()> requestAccess, std::function<void(bool)> onFinish);
    // The settings page's "show again": asks for nothing, and afterwards the application
    // returns to the tray alone when that is the choice and the agenda window is closed.
    void reviewFromSettings();
    // True when the request was kept for after the introduction.
    bool deferWindowRequestIfNeeded(std::function<void()> request);

    bool defersCalendarAccess() const { return defersCalendarAccess_; }
    AgendaOnboardingModel* model() const { return model_.get(); }
    kit::OrvoOnboardingPanelController& panel() { return panel_; }

private:
    bool isPanelVisible() const;
    bool storedShowInDock() const;
    void reapplyPresence();
    void guardedRequestAccess(const std::function<void()>& requestAccess);
    void finished(bool showInDock, const std::function<void(bool)>& onFinish);

    Dependencies dependencies_;
    kit::OrvoOnboardingPanelController panel_;
    std::unique_ptr<AgendaOnboardingModel> model_;
    std::function<void()> pendingWindowRequest_;
    bool defersCalendarAccess_ = false;
};

} // namespace orvo::app
