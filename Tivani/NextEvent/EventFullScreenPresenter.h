#pragma once

#include "Tivani/NextEvent/EventFullScreenViewModel.h"

#include "platform/rx/Disposable.h"

#include <memory>

namespace orvo::app {

// Shows an alert on the primary screen at once; disposing the result closes it. The alert
// also closes itself when its model asks to be dismissed; it is closed once either way.
namespace EventFullScreenPresenter {

platform::rx::Disposable present(std::shared_ptr<EventFullScreenViewModel> viewModel);

} // namespace EventFullScreenPresenter

} // namespace orvo::app
