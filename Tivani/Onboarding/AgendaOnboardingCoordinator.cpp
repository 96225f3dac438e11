/*
 * Runs the introduction from the launch decision to its clean-up. prepareAtLaunch decides whether
 * it is due and raises defersCalendarAccess_; show builds a model whose callbacks lead back here
 * and puts its view in the panel; finished closes the panel, retires the model and runs the kept
 * window request before it tells the caller. prepareAtLaunch has to come before show, because an
 * access request made while the flag is down is dropped. review takes the same path again in a
 * running application.
 */
#include "Tivani/Onboarding/AgendaOnboardingCoordinator.h"

#include "Tivani/App/AppPresence.h"
#include "Tivani/Onboarding/AgendaOnboarding.h"

#include "OrvoKit/Foundation/OrvoPreferences.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace orvo::app {

AgendaOnboardingCoordinator::AgendaOnboardingCoordinator(Dependencies dependencies, QObject* parent)
    : QObject(parent), dependencies_(std::move(dependencies)) {
    // A panel closed by the window manager would otherwise leave access unasked and the
    // introduction unfinished: it counts as Skip.
    connect(&panel_, &kit::OrvoOnboardingPanelController::closedFromOutside, this, [this] {
        // model_ is null before the first show and after finished has released it, so a late close
        // does nothing.
        if (model_ && !model_->isFinished())
            model_->finish();
    });
}

AgendaOnboardingCoordinator::~AgendaOnboardingCoordinator() = default;

bool AgendaOnboardingCoordinator::prepareAtLaunch(const QStringList& persistedKeys,
                                                  const QProcessEnvironment& environment) {
    kit::OrvoOnboardingState state(*dependencies_.preferences);
    const bool completed = state.isCompleted();
    const bool determined = dependencies_.accessDetermined();
    const bool existing = AgendaOnboarding::hasExistingPreferences(persistedKeys);
    // Tested before the completion flag, so exactly "1" shows the introduction even to a user who
    // has completed it, and leaves the stored flag as it was.
    if (environment.value(environmentSwitch) == QLatin1String("1")) {
        defersCalendarAccess_ = !dependencies_.accessDetermined();
        return true;
    }
    if (completed)
        return false;
    // Storing completion here makes later launches stop at the check above, whatever keys exist by
    // then.
    if (determined || existing) {
        state.markCompleted();
        return false;
    }
    defersCalendarAccess_ = !dependencies_.accessDetermined();
    return true;
}

void AgendaOnboardingCoordinator::show(std::function<void()> requestAccess,
                                       std::function<void(bool)> onFinish) {
    kit::OrvoPreferences& preferences = *dependencies_.preferences;
    // The model's callbacks can run after the coordinator is gone, since a released model waits
    // for the event loop; each one that needs the coordinator checks this pointer first.
    QPointer<AgendaOnboardingCoordinator> self(this);
    AgendaOnboardingModel::Calls calls;
    calls.accessAlreadyDetermined = dependencies_.accessDetermined;
    calls.accessGranted = dependencies_.accessGranted;
    calls.requestAccess = [self, requestAccess] {
        if (self)
            self->guardedRequestAccess(requestAccess);
    };
    calls.applyPresence = [&preferences](bool showInDock) {
        preferences.setValue(AppPresence::showInDockKey, showInDock);
    };
    // Without a coordinator there is nothing to close, but the caller still gets its answer.
    calls.onFinish = [self, onFinish](bool showInDock) {
        if (self)
            self->finished(showInDock, onFinish);
        else if (onFinish)
            onFinish(showInDock);
    };
    const bool showInDock = storedShowInDock();
    // The old model may be the one whose button led here: let it unwind first.
    if (model_)
        model_.release()->deleteLater();
    model_ = std::make_unique<AgendaOnboardingModel>(
        showInDock, kit::OrvoOnboardingState(preferences), std::move(calls));
    const bool portuguese = dependencies_.isPortuguese && dependencies_.isPortuguese();
    const kit::OrvoLanguage language = portuguese ? kit::OrvoLanguage::pt : kit::OrvoLanguage::en;
    AgendaOnboardingModel* model = model_.get();
    panel_.show(panelSize, [this, model, language] {
        return dependencies_.makeView ? dependencies_.makeView(*model, language) : new QWidget;
    });
}

void AgendaOnboardingCoordinator::review(std::function<void()> requestAccess,
                                         std::function<void(bool)> onFinish) {
    kit::OrvoOnboardingState(*dependencies_.preferences).reset();
    const bool dismissed = dependencies_.dismissModalWindow && dependencies_.dismissModalWindow();
    // A dismissed dialog gives 150 ms; otherwise the delay is 0, which still waits for the event
    // loop.
    const auto delay = dismissed ? afterModalDelay : std::chrono::milliseconds(0);
    QPointer<AgendaOnboardingCoordinator> self(this);
    auto showAgain = [self, requestAccess = std::move(requestAccess),
                      onFinish = std::move(onFinish)] {
        if (!self)
            return;
        if (self->dependencies_.closePopovers)
            self->dependencies_.closePopovers();
        self->show(requestAccess, onFinish);
    };
    // Always later: the button that asked is still on the call stack.
    if (dependencies_.schedule)
        dependencies_.schedule(delay, std::move(showAgain));
    else
        QTimer::singleShot(delay, this, std::move(showAgain));
}

void AgendaOnboardingCoordinator::reviewFromSettings() {
    QPointer<AgendaOnboardingCoordinator> self(this);
    // The callback ignores its argument, as reapplyPresence reads the stored choice again.
    review([] {},
           [self](bool) {
               if (self)
                   self->reapplyPresence();
           });
}

void AgendaOnboardingCoordinator::reapplyPresence() {
    if (!dependencies_.applyPresence)
        return;
    const bool windowVisible =
        dependencies_.agendaWindowVisible && dependencies_.agendaWindowVisible();
    dependencies_.applyPresence(AppPresence::windowAwarePolicy(storedShowInDock(), windowVisible) ==
                                AppPresence::Policy::regular);
}

// The taskbar unless the stored choice is a Boolean false.
bool AgendaOnboardingCoordinator::storedShowInDock() const {
    // An unset key, a number 0 or the text "false" is no Boolean and so gives true.
    const QVariant stored = dependencies_.preferences->value(AppPresence::showInDockKey);
    return stored.typeId() == QMetaType::Bool ? stored.toBool() : true;
}

bool AgendaOnboardingCoordinator::deferWindowRequestIfNeeded(std::function<void()> request) {
    if (!isPanelVisible())
        return false;
    // One slot: a newer request replaces the one waiting.
    pendingWindowRequest_ = std::move(request);
    if (!dependencies_.panelVisible && panel_.panel())
        panel_.panel()->activateWindow();
    return true;
}

bool AgendaOnboardingCoordinator::isPanelVisible() const {
    if (dependencies_.panelVisible)
        return dependencies_.panelVisible();
    return panel_.isVisible();
}

void AgendaOnboardingCoordinator::guardedRequestAccess(const std::function<void()>& requestAccess) {
    if (!defersCalendarAccess_)
        return;
    // Lowered before the call, so a second or nested request does nothing.
    defersCalendarAccess_ = false;
    if (requestAccess)
        requestAccess();
}

void AgendaOnboardingCoordinator::finished(bool showInDock,
                                           const std::function<void(bool)>& onFinish) {
    // Closed before the kept request runs, or that request could find the panel visible and be
    // deferred again.
    panel_.close();
    // The model's own call is still running: it goes when the event loop is back.
    if (model_)
        model_.release()->deleteLater();
    // The slot is emptied first, so a request runs once and may itself store a new one. It
    // precedes onFinish so that reapplyPresence sees a window the request has just opened.
    if (auto request = std::exchange(pendingWindowRequest_, nullptr))
        request();
    if (onFinish)
        onFinish(showInDock);
}

} // namespace orvo::app
