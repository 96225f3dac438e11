#include "Tivani/ReminderEditor/ReminderEditorWindow.h"

#include "platform/rx/MainThreadScheduler.h"

#include <QPointer>

namespace orvo::app {

ReminderEditorWindow::Controller*
ReminderEditorWindow::open(platform::Date due, CalendarServiceProviding& calendarService,
                           platform::rx::ImmediateSchedulerPtr scheduler) {
    if (!scheduler)
        scheduler = platform::rx::MainThreadScheduler::instance();
    auto model = std::make_shared<ReminderEditorViewModel>(due, calendarService, scheduler);
    auto* controller = new Controller(model);
    // Its own window, deleted once closed; nobody awaits it.
    controller->setAttribute(Qt::WA_DeleteOnClose);
    controller->setResizable(false);
    controller->setWindowTitle(QString());
    // Shown without a nested event loop, blocking every other window of the application.
    controller->setWindowModality(Qt::ApplicationModal);
    // Held weakly: the window owns the page, which owns the model.
    QPointer<Controller> window(controller);
    model->onCloseConfirmed = [window] {
        if (window)
            window->accept();
    };
    controller->show();
    return controller;
}

} // namespace orvo::app
