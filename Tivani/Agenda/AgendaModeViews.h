#pragma once

#include "Tivani/Agenda/AgendaEventActions.h"
#include "Tivani/Agenda/AgendaMode.h"

#include <memory>

class QWidget;

namespace orvo::app {

class AgendaViewModel;
class WorkspaceServiceProviding;

// The window's own view of a display mode; none for a mode whose view is not there yet,
// which then shows its placeholder.
QWidget* makeAgendaModeView(AgendaMode mode, AgendaViewModel& model,
                            std::shared_ptr<WorkspaceServiceProviding> workspace,
                            AgendaEventCardFactory eventCard);

} // namespace orvo::app
