/*
 * Binds every appearance setting to two ends of the view model: the stream that reports its value
 * and the input that takes a new one. The settings page hands these members to its sliders and
 * switch, so reading and writing a setting both go through the member.
 */
#include "Tivani/Settings/AppearanceSettingsModel.h"

#include "Tivani/Settings/SettingsInput.h"

namespace orvo::app {

AppearanceSettingsModel::AppearanceSettingsModel(SettingsViewModel& viewModel)
    : transparency(viewModel.popoverTransparency(),
                   settingsInput<int>(viewModel, &SettingsViewModel::transparencyObserver), 0),
      textScaling(viewModel.textScaling(),
                  settingsInput<double>(viewModel, &SettingsViewModel::textScalingObserver), 1.0),
      menuBarTextScaling(
          viewModel.statusItemTextScaling(),
          settingsInput<double>(viewModel, &SettingsViewModel::statusItemTextScalingObserver), 1.2),
      calendarScaling(viewModel.calendarScaling(),
                      settingsInput<double>(viewModel, &SettingsViewModel::calendarScalingObserver),
                      1.0),
      calendarTextScaling(
          viewModel.calendarTextScaling(),
          settingsInput<double>(viewModel, &SettingsViewModel::calendarTextScalingObserver), 1.0),
      nextEventTextScaling(
          viewModel.eventStatusItemTextScaling(),
          settingsInput<double>(viewModel, &SettingsViewModel::eventStatusItemTextScalingObserver),
          1.0),
      nextEventLength(
          viewModel.eventStatusItemLength(),
          settingsInput<int>(viewModel, &SettingsViewModel::eventStatusItemLengthObserver), 10),
      detectNotch(
          viewModel.eventStatusItemDetectNotch(),
          settingsInput<bool>(viewModel, &SettingsViewModel::toggleEventStatusItemDetectNotch),
          false),
      notchLength(
          viewModel.eventStatusItemNotchLength(),
          settingsInput<int>(viewModel, &SettingsViewModel::eventStatusItemNotchLengthObserver),
          0) {}

} // namespace orvo::app
