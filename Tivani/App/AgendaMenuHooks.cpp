/*
 * Fills the menu's hooks with lambdas that forward to the agenda window's controller. They capture
 * it by reference, so it must outlive the returned hooks. The view model is fetched again at each
 * call and may be null, in which case the hook does nothing or reports no mode.
 */
#include "Tivani/App/AgendaMenuHooks.h"

#include "Tivani/Agenda/AgendaMode.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/AgendaWindow.h"
#include "Tivani/Agenda/AgendaWindowController.h"

namespace orvo::app {

OrvoMenuActions::AgendaWindow agendaMenuHooks(AgendaWindowController& controller,
                                              std::function<void(bool focusQuickEntry)> show) {
    OrvoMenuActions::AgendaWindow hooks;
    hooks.show = std::move(show);
    hooks.newEvent = [&controller] { controller.newEvent(); };
    hooks.focusSearch = [&controller] { controller.focusSearch(); };
    hooks.setMode = [&controller](const QString& raw) {
        // Text that names no mode is dropped without bringing the window forward.
        if (const std::optional<AgendaMode> mode = agendaModeFromRaw(raw))
            controller.show(false, std::nullopt, mode);
    };
    hooks.mode = [&controller]() -> std::optional<QString> {
        if (const AgendaViewModel* model = controller.viewModel())
            return rawValue(model->mode());
        return std::nullopt;
    };
    hooks.today = [&controller] {
        if (AgendaViewModel* model = controller.viewModel())
            model->setAnchor(model->clockNow());
    };
    hooks.step = [&controller](int steps) {
        if (AgendaViewModel* model = controller.viewModel())
            model->step(steps);
    };
    hooks.isActive = [&controller] {
        // Visibility is tested first, so window() is not dereferenced while no window is showing.
        return controller.isWindowVisible() && controller.window()->isActiveWindow();
    };
    return hooks;
}

} // namespace orvo::app
