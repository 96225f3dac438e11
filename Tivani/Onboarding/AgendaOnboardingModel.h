#pragma once

#include "OrvoKit/Onboarding/OrvoOnboardingState.h"

#include <QObject>

#include <functional>
#include <optional>

namespace orvo::app {

// The first-run introduction's state: the step on screen, the presence choice, and whether
// access was asked for and the introduction finished. The coordinator supplies the calls out.
// Main thread only.
class AgendaOnboardingModel : public QObject {
    Q_OBJECT

public:
    enum class Step { welcome = 0, calendar = 1, presence = 2, done = 3 };
    static constexpr int stepCount = 4;
    static std::optional<Step> stepFromRaw(int raw);

    struct Calls {
        std::function<bool()> accessAlreadyDetermined;
        std::function<bool()> accessGranted;
        std::function<void()> requestAccess;
        std::function<void(bool)> applyPresence;
        std::function<void(bool)> onFinish;
    };

    AgendaOnboardingModel(bool showInDock, kit::OrvoOnboardingState state, Calls calls,
                          QObject* parent = nullptr);

    Step step() const { return step_; }
    bool showInDock() const { return showInDock_; }
    bool accessRequested() const { return accessRequested_; }
    bool isFinished() const { return isFinished_; }
    bool accessAlreadyDetermined() const;
    bool accessGranted() const;
    // The permission row shows once access was asked for or had been answered before.
    bool showsPermissionRow() const { return accessRequested_ || accessAlreadyDetermined(); }

    void next();
    void back();
    void continueFromCalendar();
    void finish();
    // A tap on one of the two presence options: stored at once, also when already chosen.
    void choosePresence(bool showInDock);
    // The last step's primary button.
    void getStarted();

Q_SIGNALS:
    void stepChanged();
    void showInDockChanged();
    void accessRequestedChanged();
    void isFinishedChanged();

private:
    void setStep(Step step);
    void setShowInDock(bool value);
    void setAccessRequested(bool value);
    void applyPresence(bool value);

    Step step_ = Step::welcome;
    bool showInDock_;
    bool accessRequested_ = false;
    bool isFinished_ = false;
    kit::OrvoOnboardingState state_;
    Calls calls_;
};

} // namespace orvo::app
