#pragma once

#include "Tivani/Settings/BrowserPickerViewModel.h"

#include "platform/rx/DisposeBag.h"

#include <QComboBox>

#include <memory>

namespace orvo::app {

// The pop-up of a calendar's browser: the default first, a separator, then the others, each
// with its icon and name. In the event details it shows only the icon, and only its arrow
// while the calendar follows the default.
class BrowserPicker : public QComboBox {
    Q_OBJECT
public:
    explicit BrowserPicker(std::shared_ptr<BrowserPickerViewModel> viewModel,
                           QWidget* parent = nullptr);

    // The option index of the selected entry; 0 when nothing is selected.
    int selectedOption() const;

private:
    void selectOption(int option);

    std::shared_ptr<BrowserPickerViewModel> viewModel_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
