#pragma once

#include "Tivani/Settings/SettingsViewModel.h"
#include "tests/Tivani/Settings/SettingsFakes.h"

#include <memory>

namespace orvo::test {

namespace detail {
// Made before the model, which is built over them.
struct TestSettingsParts {
    FakeAutoLauncher fakeAutoLauncher;
    std::shared_ptr<FixedObservableDateProvider> fixedDates =
        std::make_shared<FixedObservableDateProvider>(calendarIn("en_US"), fixedNow);
};
} // namespace detail

// The settings model over a test's own preferences, with a login item that does what it is
// told and a fixed date: what screens under test take for any of the settings interfaces.
// The preferences outlive it.
class TestSettingsViewModel : private detail::TestSettingsParts, public app::SettingsViewModel {
public:
    explicit TestSettingsViewModel(app::LocalStorageProvider& preferences)
        : app::SettingsViewModel(app::SettingsViewModel::Dependencies{
              &fakeAutoLauncher, fixedDates, nullptr, &preferences, nullptr, {}}) {}
};

} // namespace orvo::test
