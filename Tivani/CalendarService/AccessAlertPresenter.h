#pragma once

#include "Tivani/CalendarService/AccessAlertPresenting.h"

#include <functional>
#include <set>

namespace orvo::app {

// The access alert as a critical message box with a "do not show again" box.
class AccessAlertPresenter final : public AccessAlertPresenting {
public:
    // `closePopovers` closes the application's popovers; none closes nothing.
    explicit AccessAlertPresenter(std::function<void()> closePopovers = {});

    // Shows nothing and answers "cancel" after a refusal the user has just given in the
    // store's own question: that answer was the user's choice, and the place that asked (the
    // introduction's row, the calendar left empty) shows it.
    AccessAlertAnswer present(PrivacyEntity entity) override;
    // A warning whose text is plain, the reason included.
    void presentFailure(const QString& message) override;
    void closePopovers() override;

    // The user has just refused this kind in the store's question: the next alert about it
    // is not shown. Later alerts, about a refusal given before, guide as usual.
    void noteRefusal(PrivacyEntity entity);

private:
    std::function<void()> closePopovers_;
    std::set<PrivacyEntity> justRefused_;
};

} // namespace orvo::app
