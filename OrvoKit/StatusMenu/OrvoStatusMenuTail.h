#pragma once

class QAction;

namespace orvo::kit {

// The items the tail added; the menu owns them.
struct OrvoStatusMenuTail {
    QAction* settings = nullptr;
    QAction* checkForUpdates = nullptr; // null when no check action was given
    QAction* about = nullptr;
    QAction* quit = nullptr;
};

} // namespace orvo::kit
