// The general page is built once per settings window and must take under 50 ms; a slider
// drag writes the preferences file at every position it passes.
#include "Tivani/Dates/ObservableDateProviding.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Preferences/PreferenceDefaults.h"
#include "Tivani/Services/AutoLaunching.h"
#include "Tivani/Settings/AppearanceSettingsModel.h"
#include "Tivani/Settings/AppearanceSettingsView.h"
#include "Tivani/Settings/GeneralSettingsModel.h"
#include "Tivani/Settings/GeneralSettingsView.h"
#include "Tivani/Settings/SettingsSliderRow.h"
#include "Tivani/Settings/SettingsViewModel.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"

#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/Never.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "platform/userdefaults/JsonFileUserDefaults.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace orvo::app;
namespace rx = orvo::platform::rx;

class StillLauncher : public AutoLaunching {
public:
    bool isLoginItemEnabled() override { return false; }
    void setLoginItemEnabled(bool) override {}
    bool isLaunchAgentEnabled() override { return false; }
    void setLaunchAgentEnabled(bool) override {}
    void syncStatus() override {}
    rx::Observable<bool> loginItemEnabledChanges() const override { return relay.asObservable(); }
    rx::Observable<bool> launchAgentEnabledChanges() const override { return relay.asObservable(); }
    rx::BehaviorRelay<bool> relay{false};
};

class StillDates : public ObservableDateProviding {
public:
    orvo::platform::Calendar calendar() const override { return orvo::platform::Calendar(); }
    orvo::platform::Date now() const override {
        return orvo::platform::Date::fromSecondsSince1970(1'768'478'400);
    }
    rx::Observable<orvo::platform::Calendar> calendarUpdated() const override {
        return rx::never<orvo::platform::Calendar>();
    }
};

struct Settings {
    explicit Settings(std::shared_ptr<orvo::platform::UserDefaults> storage)
        : store(std::move(storage)) {
        registerDefaultPrefs(store, orvo::platform::Calendar(), {QStringLiteral("en")});
    }
    SettingsViewModel& model() {
        if (!viewModel)
            viewModel = std::make_unique<SettingsViewModel>(SettingsViewModel::Dependencies{
                &launcher, std::make_shared<StillDates>(), nullptr, &store, nullptr, {}});
        return *viewModel;
    }
    LocalStorageProvider store;
    StillLauncher launcher;
    orvo::test::InMemoryPreferences kitPreferences;
    std::unique_ptr<SettingsViewModel> viewModel;
};

void BM_GeneralPageBuild(benchmark::State& state) {
    Settings settings(std::make_shared<orvo::platform::InMemoryUserDefaults>());
    for (auto _ : state) {
        GeneralSettingsModel model(settings.model());
        GeneralSettingsView page(model, settings.kitPreferences);
        benchmark::DoNotOptimize(page.column());
    }
}
BENCHMARK(BM_GeneralPageBuild)->Unit(benchmark::kMillisecond);

// One drag across the width slider: thirteen positions, each written to the file.
void BM_WidthSliderDragToTheFile(benchmark::State& state) {
    QTemporaryDir folder;
    Settings settings(std::make_shared<orvo::platform::JsonFileUserDefaults>(
        folder.filePath(QStringLiteral("preferences.json"))));
    AppearanceSettingsModel model(settings.model());
    AppearanceSettingsView page(model, settings.kitPreferences);
    SettingsSliderRow* width = nullptr;
    for (auto* row : page.findChildren<SettingsSliderRow*>())
        if (row->range() == SettingsSliderRange{10, 50, 13})
            width = row;
    for (auto _ : state) {
        for (int tick = 0; tick <= 12; ++tick)
            width->moveToTick(tick);
        settings.store.synchronize();
    }
}
BENCHMARK(BM_WidthSliderDragToTheFile)->Unit(benchmark::kMillisecond);

} // namespace
