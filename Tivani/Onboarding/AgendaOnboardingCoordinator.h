#pragma once

#include "Tivani/Onboarding/AgendaOnboardingModel.h"

#include "OrvoKit/Onboarding/OrvoOnboardingPanelController.h"
#include "OrvoKit/Texts/OrvoLanguage.h"

#include <QHash>
#include <QObject>
#include <QProcessEnvironment>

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
    };

    explicit AgendaOnboardingCoordinator(Dependencies dependencies, QObject* parent = nullptr);
    ~AgendaOnboardingCoordinator() override;

    // Whether the introduction is to show now; may mark it completed for a user who used the
    // application before, and hands the first access request to the introduction.
    bool prepareAtLaunch(const QStringList& persistedKeys, const QProcessEnvironment& environment);
    void show(std::function<void()> requestAccess, std::function<void(bool)> onFinish);
    // True when the request was kept for after the introduction.
    bool deferWindowRequestIfNeeded(std::function<void()> request);

    bool defersCalendarAccess() const { return defersCalendarAccess_; }
    AgendaOnboardingModel* model() const { return model_.get(); }
    kit::OrvoOnboardingPanelController& panel() { return panel_; }

private:
    bool isPanelVisible() const;
    void guardedRequestAccess(const std::function<void()>& requestAccess);
    void finished(bool showInDock, const std::function<void(bool)>& onFinish);

    Dependencies dependencies_;
    kit::OrvoOnboardingPanelController panel_;
    std::unique_ptr<AgendaOnboardingModel> model_;
    std::function<void()> pendingWindowRequest_;
    bool defersCalendarAccess_ = false;
};

} // namespace orvo::app
