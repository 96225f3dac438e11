/*
 * Runs the agenda window from the first request to its close. setEnvironment has to come first;
 * show then builds the model and view once, applies the date and mode as one batch and ends in
 * bringForward. The editor's reload callback and the application's quit signal are hooked up along
 * with the model. Closing goes through windowWillClose, which puts the model to rest without
 * destroying it.
 */
#include "Tivani/Agenda/AgendaWindowController.h"

#include "Tivani/Agenda/AgendaView.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/AgendaWindow.h"
#include "Tivani/Agenda/WorkerScheduler.h"
#include "Tivani/App/AgendaEditorRouter.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "platform/rx/MainThreadScheduler.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>

namespace orvo::app {

AgendaWindowController::AgendaWindowController() : window_(std::make_unique<AgendaWindow>()) {
    connect(window_.get(), &AgendaWindow::closing, this, &AgendaWindowController::windowWillClose);
}

AgendaWindowController::~AgendaWindowController() {
    // The window's views read the model; they go first.
    window_.reset();
}

AgendaWindowController& AgendaWindowController::shared() {
    // Never deleted, so this instance's destructor does not run at exit.
    static auto* controller = new AgendaWindowController();
    return *controller;
}

void AgendaWindowController::setEnvironment(Environment environment) {
    // Empty schedulers are filled in here, so makeModel can pass them on without checking.
    if (!environment.scheduler)
        environment.scheduler = platform::rx::MainThreadScheduler::instance();
    if (!environment.deliveryScheduler)
        environment.deliveryScheduler = platform::rx::MainThreadScheduler::instance();
    if (!environment.workScheduler)
        environment.workScheduler = WorkerScheduler::instance();
    environment_ = std::move(environment);
}

AgendaView* AgendaWindowController::rootView() const {
    return rootView_;
}

bool AgendaWindowController::isWindowVisible() const {
    return window_ && window_->isVisible();
}

void AgendaWindowController::show(bool focusQuickEntry, std::optional<platform::Date> date,
                                  std::optional<AgendaMode> mode) {
    if (!environment_)
        return;
    if (environment_->deferWindowRequest) {
        QPointer<AgendaWindowController> self(this);
        // The kept request calls show again with the same arguments, and so asks once more whether
        // to wait. The QPointer turns it into a no-op if the controller is gone by then.
        auto request = [self, focusQuickEntry, date, mode] {
            if (self)
                self->show(focusQuickEntry, date, mode);
        };
        if (environment_->deferWindowRequest(request))
            return;
    }
    if (!model_)
        makeModel();

    model_->setActive(true);
    // The raised depth marks the mode and date changes as one batch. From 0 it goes to 1 and back
    // to 0, and the single load below follows; inside an outer batch it goes from 1 to 2 and back
    // to 1, and no load starts here.
    model_->setBatchDepth(model_->batchDepth() + 1);
    if (mode)
        model_->setMode(*mode);
    if (date)
        model_->setAnchor(*date);
    model_->setBatchDepth(model_->batchDepth() - 1);
    if (model_->batchDepth() == 0) {
        model_->setBatchNeedsReload(false);
        model_->load(false);
    }
    if (focusQuickEntry)
        model_->setFocusQuickEntry(true);
    bringForward();
}

void AgendaWindowController::makeModel() {
    const Environment& env = *environment_;
    model_ = std::make_unique<AgendaViewModel>(AgendaViewModel::Dependencies{
        env.calendarService, env.localStorage, env.dateProvider, env.scheduler,
        env.deliveryScheduler, env.workScheduler, env.editor});

    auto* root = new AgendaView(*model_, AgendaView::Services{*env.localStorage, env.workspace,
                                                              env.eventCard, env.modeViews});
    rootView_ = root;
    window_->setCentralWidget(root);
    if (env.makeMenuBar) {
        menuBar_ = env.makeMenuBar();
        if (menuBar_)
            window_->setMenuBar(menuBar_);
    }
    if (env.editor) {
        // The callback lives in the router, which this class does not own, so it must cope with a
        // model that is gone. A model at rest skips the reload; show loads when the window comes
        // back.
        QPointer<AgendaViewModel> model(model_.get());
        env.editor->onAgendaNeedsReload = [model] {
            if (model && model->isActive())
                model->load(false);
        };
    }
    window_->restoreFrame(*env.localStorage);
    // Quitting does not close the window, so its frame is kept on the way out as well.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // A closed window was already saved by windowWillClose, so only a visible one is saved
        // here.
        if (environment_ && isWindowVisible())
            window_->saveFrame(*environment_->localStorage);
    });
}

void AgendaWindowController::bringForward() {
    if (environment_->setPolicy)
        environment_->setPolicy(AppPresence::Policy::regular);
    // Read before show(), which would make it true in any case. Only a real opening moves the
    // focus to the view and emits visibilityChanged; a repeated request just raises the window.
    const bool wasVisible = window_->isVisible();
    window_->show();
    if (!wasVisible && rootView_ && !model_->focusQuickEntry())
        rootView_->setFocus(Qt::ActiveWindowFocusReason);
    window_->raise();
    window_->activateWindow();
    // A desktop may refuse to hand the focus over; the taskbar entry then asks for attention.
    QTimer::singleShot(0, window_.get(), [window = window_.get()] {
        if (window->isVisible() && !window->isActiveWindow())
            QApplication::alert(window);
    });
    if (!wasVisible)
        Q_EMIT visibilityChanged(true);
}

void AgendaWindowController::newEvent() {
    if (!model_)
        show();
    // show() leaves the model unmade when no environment is set or the request was put off.
    if (!model_)
        return;
    model_->newEvent();
}

void AgendaWindowController::focusSearch() {
    if (!isWindowVisible())
        show();
    if (model_)
        model_->setFocusSearch(true);
}

void AgendaWindowController::windowWillClose() {
    if (model_)
        model_->setActive(false);
    if (!environment_)
        return;
    // The closing signal is sent before the close event is accepted, so the frame is read while
    // the window is still up.
    window_->saveFrame(*environment_->localStorage);
    if (environment_->setPolicy)
        environment_->setPolicy(
            AppPresence::plainPolicy(AppPresence::showInDock(*environment_->localStorage)));
    Q_EMIT visibilityChanged(false);
}

} // namespace orvo::app
