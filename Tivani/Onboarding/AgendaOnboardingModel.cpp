/*
 * Walks a first-run introduction through its steps in order and ends it once. Step, presence
 * choice and access flag change through setters that emit only when the value differs, so a view
 * can follow the signals alone, while effects outside the model go through the callbacks in
 * calls_, each of which may be empty. Finishing from anywhere runs through finish(), which asks
 * for access if no step has done so, marks the state completed and then reports the presence
 * choice.
 */
#include "Tivani/Onboarding/AgendaOnboardingModel.h"

namespace orvo::app {

std::optional<AgendaOnboardingModel::Step> AgendaOnboardingModel::stepFromRaw(int raw) {
    // Raw values 0 to 3 become a step; -1 or 4 gives nullopt, so the cast never yields a value
    // outside the enum.
    if (raw < 0 || raw >= stepCount)
        return std::nullopt;
    return static_cast<Step>(raw);
}

AgendaOnboardingModel::AgendaOnboardingModel(bool showInDock, kit::OrvoOnboardingState state,
                                             Calls calls, QObject* parent)
    : QObject(parent), showInDock_(showInDock), state_(std::move(state)), calls_(std::move(calls)) {
}

bool AgendaOnboardingModel::accessAlreadyDetermined() const {
    // An empty callback counts as no; calling an empty std::function would throw.
    return calls_.accessAlreadyDetermined && calls_.accessAlreadyDetermined();
}

bool AgendaOnboardingModel::accessGranted() const {
    return calls_.accessGranted && calls_.accessGranted();
}

void AgendaOnboardingModel::next() {
    if (step_ == Step::done) {
        applyPresence(showInDock_);
        finish();
        return;
    }
    setStep(static_cast<Step>(static_cast<int>(step_) + 1));
}

void AgendaOnboardingModel::back() {
    if (step_ != Step::welcome)
        setStep(static_cast<Step>(static_cast<int>(step_) - 1));
}

void AgendaOnboardingModel::continueFromCalendar() {
    if (!accessRequested_) {
        // Set before the request, so coming back here and continuing again does not ask twice, and
        // finish() does not ask again either.
        setAccessRequested(true);
        if (calls_.requestAccess)
            calls_.requestAccess();
    }
    setStep(Step::presence);
}

void AgendaOnboardingModel::finish() {
    if (isFinished_)
        return;
    // Set before the signal and the callbacks, so a handler that calls finish() again returns at
    // once.
    isFinished_ = true;
    Q_EMIT isFinishedChanged();
    if (!accessRequested_) {
        setAccessRequested(true);
        if (calls_.requestAccess)
            calls_.requestAccess();
    }
    state_.markCompleted();
    if (calls_.onFinish)
        calls_.onFinish(showInDock_);
}

void AgendaOnboardingModel::choosePresence(bool showInDock) {
    setShowInDock(showInDock);
    applyPresence(showInDock);
}

void AgendaOnboardingModel::getStarted() {
    applyPresence(showInDock_);
    finish();
}

void AgendaOnboardingModel::setStep(Step step) {
    if (step_ == step)
        return;
    step_ = step;
    Q_EMIT stepChanged();
}

void AgendaOnboardingModel::setShowInDock(bool value) {
    if (showInDock_ == value)
        return;
    showInDock_ = value;
    Q_EMIT showInDockChanged();
}

void AgendaOnboardingModel::setAccessRequested(bool value) {
    if (accessRequested_ == value)
        return;
    accessRequested_ = value;
    Q_EMIT accessRequestedChanged();
}

void AgendaOnboardingModel::applyPresence(bool value) {
    if (calls_.applyPresence)
        calls_.applyPresence(value);
}

} // namespace orvo::app
