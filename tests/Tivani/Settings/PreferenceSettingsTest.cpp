/*
 * Checks how PreferenceSettings turns stored preferences into the streams the screens read, and
 * how changes made through it come back. Each test gets a new in-memory store with the settings
 * built over it, so nothing carries over. Some tests write a preference and read the stream;
 * others call a toggle and record what the stream emits meanwhile.
 */
#include "Tivani/Settings/PreferenceSettings.h"

#include "Tivani/Preferences/LocalStorageProvider.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace orvo::app;
namespace rx = orvo::platform::rx;

namespace {

struct PreferenceSettingsTest : ::testing::Test {
    LocalStorageProvider preferences{std::make_shared<orvo::platform::InMemoryUserDefaults>()};
    // Built from the store above, so the order of these two members matters.
    PreferenceSettings settings{preferences};
};

// Subscribes before running act, so the value a stream holds already comes first in the result.
// The subscription ends before the return because its callback writes to the local vector.
template <typename T> std::vector<T> record(const rx::Observable<T>& stream, auto&& act) {
    std::vector<T> seen;
    auto subscription = stream.subscribe([&](const T& value) { seen.push_back(value); });
    act();
    subscription.dispose();
    return seen;
}

TEST_F(PreferenceSettingsTest, StyleNamesTheScreensCannotUseReadAsTheDefault) {
    struct Case {
        const char* stored;
        EventDotsStyle dots;
        StatusItemIconStyle icon;
    };
    // One name is stored under both preferences. "date" is an icon style but no dots style, and
    // "Date" shows that case counts.
    const Case cases[] = {
        {"none", EventDotsStyle::none, StatusItemIconStyle::calendar},
        {"date", EventDotsStyle::multiple, StatusItemIconStyle::date},
        {"Date", EventDotsStyle::multiple, StatusItemIconStyle::calendar},
        {"", EventDotsStyle::multiple, StatusItemIconStyle::calendar},
    };
    for (const auto& c : cases) {
        preferences.eventDotsStyle.set(QString::fromUtf8(c.stored));
        preferences.statusItemIconStyle.set(QString::fromUtf8(c.stored));
        std::optional<EventDotsStyle> dots;
        std::optional<StatusItemIconStyle> icon;
        // Disposed at once, so only a value delivered during subscribe is caught. With none, the
        // optional stays empty and the comparison fails.
        settings.eventDotsStyle().subscribe([&](EventDotsStyle v) { dots = v; }).dispose();
        settings.statusItemIconStyle()
            .subscribe([&](StatusItemIconStyle v) { icon = v; })
            .dispose();
        EXPECT_EQ(dots, c.dots) << c.stored;
        EXPECT_EQ(icon, c.icon) << c.stored;
    }
}

TEST_F(PreferenceSettingsTest, ToggleFromTheMainViewReachesTheGridsStream) {
    preferences.showWeekNumbers.set(false);
    // The two references are different interfaces of one object: the change goes in through one
    // and is observed through the other.
    const CalendarSettings& grid = settings;
    const auto seen = record(grid.showWeekNumbers(), [&] {
        MainViewSettings& main = settings;
        main.toggleWeekNumbers(true);
    });
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(preferences.showWeekNumbers.value());
}

TEST_F(PreferenceSettingsTest, PresenceStartsHiddenAndReportsOnlyChanges) {
    const auto seen = record(settings.isPresented(), [&] {
        settings.toggleIsPresented(true);
        // Repeating true emits nothing, so three calls add only two values to the initial false.
        settings.toggleIsPresented(true);
        settings.toggleIsPresented(false);
    });
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

} // namespace
