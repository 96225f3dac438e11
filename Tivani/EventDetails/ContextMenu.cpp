/*
 * Turns the model's entries into menu actions once, in the constructor. Each action carries its
 * entry's position, separators counted, so the index passed to trigger matches the place in the
 * model's own list.
 */
#include "Tivani/EventDetails/ContextMenu.h"

#include <QAction>

namespace orvo::app {

ContextMenu::ContextMenu(std::shared_ptr<ContextMenuViewModel> viewModel, QWidget* parent)
    : TrackedMenu(parent) {
    const std::vector<ContextMenuEntry> entries = viewModel->entries();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const ContextMenuEntry& entry = entries[index];
        if (entry.isSeparator) {
            addSeparator();
            continue;
        }
        QAction* action = addAction(entry.icon, entry.title);
        connect(action, &QAction::triggered, this,
                [viewModel, index] { viewModel->trigger(index); });
    }
}

} // namespace orvo::app
