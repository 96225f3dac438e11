#pragma once

#include "Tivani/Settings/RxSetting.h"

#include <memory>

namespace orvo::app {

class SettingsViewModel;

// The settings the appearance page edits: the popover's transparency and the size factors.
// One per settings window; the view model outlives it.
class AppearanceSettingsModel {
public:
    explicit AppearanceSettingsModel(SettingsViewModel& viewModel);

    RxSetting<int> transparency;
    RxSetting<double> textScaling;
    RxSetting<double> menuBarTextScaling;
    RxSetting<double> calendarScaling;
    RxSetting<double> calendarTextScaling;
    RxSetting<double> nextEventTextScaling;
    RxSetting<int> nextEventLength;
    RxSetting<bool> detectNotch;
    RxSetting<int> notchLength;
};

} // namespace orvo::app
