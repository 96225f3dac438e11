#pragma once

#include "Tivani/Settings/RxSetting.h"
#include "Tivani/Settings/SettingsViewModel.h"

#include <type_traits>

namespace orvo::app {

// An input of the settings model as a setting's input: each value the user sets is handed to
// that member. The model outlives the setting.
template <typename T, typename Arg>
typename RxSetting<T>::Input settingsInput(SettingsViewModel& viewModel,
                                           void (SettingsViewModel::*write)(Arg)) {
    static_assert(std::is_same_v<std::remove_cvref_t<Arg>, T>);
    return [&viewModel, write](const T& value) { (viewModel.*write)(value); };
}

} // namespace orvo::app
