#pragma once

#include "OrvoKit/Settings/OrvoSettingsPage.h"

namespace orvo::kit {
class OrvoPreferences;
}

namespace orvo::app {

class AppearanceSettingsModel;
class SettingsSliderRow;

// The appearance page: the kit's light, dark or automatic choice, the popover's transparency,
// and the sizes of the text, the month grid and the next-event item.
class AppearanceSettingsView : public kit::OrvoSettingsPage {
    Q_OBJECT
public:
    // The model and the kit's preferences outlive the page.
    AppearanceSettingsView(AppearanceSettingsModel& model, kit::OrvoPreferences& kitPreferences,
                           QWidget* parent = nullptr);

    SettingsSliderRow* notchLengthRow() const { return notchLengthRow_; }

private:
    AppearanceSettingsModel& model_;
    SettingsSliderRow* notchLengthRow_ = nullptr;
};

} // namespace orvo::app
