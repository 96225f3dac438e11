#pragma once

#include "Tivani/Main/OrvoMenuActions.h"

namespace orvo::app {

class AgendaWindowController;

// What the main menu's View items and the agenda's keys (Ctrl+1…5, Ctrl+T, Ctrl+Left and
// Ctrl+Right, Ctrl+N, Ctrl+F) do to the agenda window behind `controller`. The mode items
// bring the window forward first; Today, Previous and Next act only on a window that has its
// model. `show` opens the window, going through the introduction when it is on screen.
OrvoMenuActions::AgendaWindow agendaMenuHooks(
    AgendaWindowController& controller, std::function<void(bool focusQuickEntry)> show);

} // namespace orvo::app
