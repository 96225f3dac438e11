/*
 * Creates the view that belongs to a mode: day and week share the time grid, and the list alone
 * also takes the workspace. No parent is passed on, so the caller has to give the result one or
 * delete it.
 */
#include "Tivani/Agenda/AgendaModeViews.h"

#include "Tivani/Agenda/AgendaListView.h"
#include "Tivani/Agenda/AgendaMonthView.h"
#include "Tivani/Agenda/AgendaTimeGridView.h"
#include "Tivani/Agenda/AgendaYearView.h"

namespace orvo::app {

QWidget* makeAgendaModeView(AgendaMode mode, AgendaViewModel& model,
                            std::shared_ptr<WorkspaceServiceProviding> workspace,
                            AgendaEventCardFactory eventCard) {
    switch (mode) {
    case AgendaMode::list:
        return new AgendaListView(model, std::move(workspace), std::move(eventCard));
    case AgendaMode::month:
        return new AgendaMonthView(model, std::move(eventCard));
    case AgendaMode::year:
        return new AgendaYearView(model);
    case AgendaMode::day:
    case AgendaMode::week:
        return new AgendaTimeGridView(model, std::move(eventCard));
    }
    // Reached for a value outside the enumerators.
    return nullptr;
}

} // namespace orvo::app
