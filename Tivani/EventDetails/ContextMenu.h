#pragma once

#include "Tivani/Controls/TrackedMenu.h"
#include "Tivani/EventDetails/ContextMenuViewModel.h"

#include <memory>

namespace orvo::app {

// The menu of a menu model: one action per entry, the separators as separators. A snapshot
// of the model's entries when it was made; its actions keep the model alive.
class ContextMenu : public TrackedMenu {
    Q_OBJECT

public:
    explicit ContextMenu(std::shared_ptr<ContextMenuViewModel> viewModel,
                         QWidget* parent = nullptr);
};

} // namespace orvo::app
