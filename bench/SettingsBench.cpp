// The general page is built once per settings window and must take under 50 ms; a slider
// drag writes the preferences file at every position it passes. The calendars page with 300
// calendars must also build within 50 ms, a switch must redraw within a frame, and the
// calendars menu must open within one.
#include "Tivani/Dates/ObservableDateProviding.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Preferences/PreferenceDefaults.h"
#include "Tivani/Services/AutoLaunching.h"
#include "Tivani/Settings/AppearanceSettingsModel.h"
#include "Tivani/Settings/AppearanceSettingsView.h"
#include "Tivani/Settings/CalendarListViewModel.h"
#include "Tivani/Settings/CalendarsMenu.h"
#include "Tivani/Settings/CalendarsSettingsModel.h"
#include "Tivani/Settings/CalendarsSettingsView.h"
#include "Tivani/Settings/GeneralSettingsModel.h"
#include "Tivani/Settings/GeneralSettingsView.h"
#include "Tivani/Settings/SettingsSliderRow.h"
#include "Tivani/Settings/SettingsViewModel.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/fakes/FakeWorkspace.h"

#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/Just.h"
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
    AppearanceSettingsView page(model, settings.kitPreferences, orvo::platform::rx::just(false));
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

// 300 calendars in six accounts, as a heavy user with shared calendars has them.
struct ManyCalendars {
    ManyCalendars() {
        for (int index = 0; index < 300; ++index) {
            orvo::core::CalendarModel calendar;
            calendar.id = QStringLiteral("calendar-%1").arg(index);
            calendar.title = QStringLiteral("Shared calendar %1").arg(index);
            calendar.account = {QStringLiteral("account%1@example.com").arg(index % 6),
                                std::nullopt};
            calendar.isSubscribed = index % 7 == 0;
            service.calendarList.push_back(calendar);
        }
        list = std::make_unique<CalendarListViewModel>(service, workspace, store);
        model = std::make_unique<CalendarsSettingsModel>(*list, orvo::platform::rx::just(1.0));
        QCoreApplication::processEvents();
    }
    LocalStorageProvider store{std::make_shared<orvo::platform::InMemoryUserDefaults>()};
    orvo::test::FakeCalendarService service;
    orvo::test::FakeWorkspace workspace;
    std::unique_ptr<CalendarListViewModel> list;
    std::unique_ptr<CalendarsSettingsModel> model;
};

// Built and drawn once, as when the tab is first shown.
void BM_CalendarsPageBuild300(benchmark::State& state) {
    ManyCalendars calendars;
    for (auto _ : state) {
        auto page = std::make_unique<CalendarsSettingsView>(*calendars.model);
        page->resize(520, 560);
        benchmark::DoNotOptimize(page->grab());
        // Taking the page down is not part of showing it.
        state.PauseTiming();
        page.reset();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(calendars.service.calendarList.size());
}
BENCHMARK(BM_CalendarsPageBuild300)->Unit(benchmark::kMillisecond);

// The same page shown in its own window and drawn by the platform, as the settings window
// shows the tab: every widget of the page is also shown, and a look for rows scrolled into
// view follows the first layout.
void BM_CalendarsPageShow300(benchmark::State& state) {
    ManyCalendars calendars;
    for (auto _ : state) {
        auto page = std::make_unique<CalendarsSettingsView>(*calendars.model);
        page->resize(520, 560);
        page->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        page.reset();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CalendarsPageShow300)->Unit(benchmark::kMillisecond);

// One switch flipped on the shown page, until the page has drawn again.
void BM_CalendarsPageToggle300(benchmark::State& state) {
    ManyCalendars calendars;
    CalendarsSettingsView page(*calendars.model);
    page.resize(520, 560);
    page.show();
    QCoreApplication::processEvents();
    const orvo::core::CalendarModel& first = calendars.service.calendarList.front();
    bool on = false;
    for (auto _ : state) {
        calendars.model->setEnabled(first, on);
        on = !on;
        QCoreApplication::processEvents();
        page.repaint();
    }
}
BENCHMARK(BM_CalendarsPageToggle300)->Unit(benchmark::kMillisecond);

// The menu, made once, opened and drawn.
void BM_CalendarsMenuOpen300(benchmark::State& state) {
    ManyCalendars calendars;
    CalendarsMenu menu(*calendars.list, orvo::platform::rx::just(1.0));
    for (auto _ : state) {
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(menu.grab());
        menu.hide();
    }
}
BENCHMARK(BM_CalendarsMenuOpen300)->Unit(benchmark::kMillisecond);

} // namespace
