#pragma once

#include "Tivani/Windows/HostingWindowController.h"

#include <memory>
#include <type_traits>

namespace orvo::app {

// A page that is built from its view model.
template <typename View>
concept ViewModelRepresentable = requires(std::shared_ptr<typename View::ViewModel> viewModel) {
    new View(viewModel);
};

// A hosting window whose page is made from a view model; a view model that guards unsaved
// changes becomes the window's delegate.
template <ViewModelRepresentable View>
class HostingViewModelController : public HostingWindowController {
public:
    using ViewModel = typename View::ViewModel;

    explicit HostingViewModelController(std::shared_ptr<ViewModel> viewModel,
                                        QWidget* parent = nullptr)
        : HostingWindowController(new View(viewModel), parent), viewModel_(std::move(viewModel)) {
        if constexpr (std::is_base_of_v<HostingWindowControllerDelegate, ViewModel>)
            setDelegate(viewModel_.get());
    }

    const std::shared_ptr<ViewModel>& viewModel() const { return viewModel_; }

private:
    std::shared_ptr<ViewModel> viewModel_;
};

} // namespace orvo::app
