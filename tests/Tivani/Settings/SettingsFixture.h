/*
 * Assembles a settings model for tests from in-memory preferences, fakes and a scheduler the test
 * moves by hand. The constructor registers the defaults, the test then changes the store or the
 * fakes, and the first call to model() builds the model over that state.
 */
#pragma once

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Preferences/PreferenceDefaults.h"
#include "Tivani/Settings/SettingsViewModel.h"
#include "tests/Tivani/Settings/SettingsFakes.h"

#include "platform/foundation/Calendar.h"
#include "platform/rx/LastValue.h"
#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <memory>
#include <optional>

namespace orvo::test {

// The settings model over preferences in memory with their defaults registered, a fixed
// date, a fake login item and a workspace without other calendar applications.
struct SettingsFixture {
    explicit SettingsFixture(const char* locale = "en_US")
        : dateProvider(
              std::make_shared<FixedObservableDateProvider>(calendarIn(locale), fixedNow)) {
        app::registerDefaultPrefs(store, dateProvider->calendar(), {QStringLiteral("en")});
    }

    // Created on demand and kept, so values that the model should start from must be stored before
    // the first call. It receives plain pointers into this fixture, which therefore has to outlive
    // it.
    app::SettingsViewModel& model() {
        if (!viewModel)
            viewModel =
                std::make_unique<app::SettingsViewModel>(app::SettingsViewModel::Dependencies{
                    &autoLauncher, dateProvider, &workspace, &store, scheduler, {}});
        return *viewModel;
    }

    template <typename T>
    static std::optional<T> latest(const platform::rx::Observable<T>& stream) {
        return stream | platform::rx::lastValue();
    }

    app::LocalStorageProvider store{std::make_shared<platform::InMemoryUserDefaults>()};
    FakeAutoLauncher autoLauncher;
    std::shared_ptr<FixedObservableDateProvider> dateProvider;
    CalendarAppWorkspace workspace;
    std::shared_ptr<platform::rx::TestScheduler> scheduler =
        std::make_shared<platform::rx::TestScheduler>();
    // Declared last so that it is destroyed first, while the members it points to still exist.
    std::unique_ptr<app::SettingsViewModel> viewModel;
};

} // namespace orvo::test
