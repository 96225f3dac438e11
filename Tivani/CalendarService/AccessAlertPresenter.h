#pragma once

#include "Tivani/CalendarService/AccessAlertPresenting.h"

#include <functional>

namespace orvo::app {

// The access alert as a critical message box with a "do not show again" box.
class AccessAlertPresenter final : public AccessAlertPresenting {
public:
    // `closePopovers` closes the application's popovers; none closes nothing.
    explicit AccessAlertPresenter(std::function<void()> closePopovers = {});

    AccessAlertAnswer present(PrivacyEntity entity) override;
    void closePopovers() override;

private:
    std::function<void()> closePopovers_;
};

} // namespace orvo::app
