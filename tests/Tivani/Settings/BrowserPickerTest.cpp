// The browser choice of a calendar over a scripted set of installed browsers.
#include "Tivani/Settings/BrowserPicker.h"
#include "Tivani/Settings/BrowserPickerViewModel.h"

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "tests/Tivani/Settings/FakeBrowserRegistry.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

// The desktop id is the name with ".desktop" added, so browser("Main") has the id "Main.desktop".
// The cases below spell default and stored ids in that form.
InstalledBrowser browser(const QString& name) {
    return {name + QStringLiteral(".desktop"), name, QStringLiteral("web-browser")};
}

// An option with an empty desktop id is listed as "<default>" whatever its name, so the
// expectations do not depend on how that entry is worded.
QStringList namesOf(const std::vector<BrowserOption>& options) {
    QStringList names;
    for (const BrowserOption& option : options)
        names.append(option.desktopId.isEmpty() ? QStringLiteral("<default>") : option.name);
    return names;
}

class BrowserPickerTest : public testing::Test {
protected:
    std::shared_ptr<BrowserPickerViewModel>
    model(BrowserPickerSource source = BrowserPickerSource::settings) {
        // The calendar id is fixed to "work", the key under which the tests seed and read the
        // stored browser.
        return std::make_shared<BrowserPickerViewModel>(QStringLiteral("work"), registry, store,
                                                        source);
    }
    test::FakeBrowserRegistry registry;
    LocalStorageProvider store{std::make_shared<platform::InMemoryUserDefaults>()};
};

TEST_F(BrowserPickerTest, TheFirstOptionAlwaysFollowsTheDefault) {
    struct Case {
        const char* name;
        std::vector<InstalledBrowser> installed;
        std::optional<QString> defaultId;
        QStringList expected;
    };
    // In the first case Main moves to the front because its id is the default. The other two
    // follow by code point: "Alpha" before "beta", since 'A' (U+0041) is below 'b' (U+0062). When
    // no installed browser matches the default, an entry without an id takes the first place
    // instead, even with nothing installed.
    const Case cases[] = {
        {"default first, then by code point",
         {browser("beta"), browser("Main"), browser("Alpha")},
         QStringLiteral("Main.desktop"),
         {"Main", "Alpha", "beta"}},
        {"default not among them",
         {browser("beta")},
         QStringLiteral("x.desktop"),
         {"<default>", "beta"}},
        {"no browser at all", {}, std::nullopt, {"<default>"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(namesOf(BrowserPickerViewModel::optionsFrom(c.installed, c.defaultId)),
                  c.expected)
            << c.name;
    }
}

TEST_F(BrowserPickerTest, PicksStoreTheDesktopIdAndTheFirstRemovesTheEntry) {
    registry.installed = {browser("Main"), browser("Alpha")};
    registry.defaultId = QStringLiteral("Main.desktop");
    BrowserPicker picker(model());
    // Default, separator, Alpha.
    ASSERT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.selectedOption(), 0);

    // A combo box emits activated for a user's choice but not for setCurrentIndex, so the signal
    // is sent by hand. The separator takes index 1, which puts Alpha at 2.
    picker.setCurrentIndex(2);
    Q_EMIT picker.activated(2);
    EXPECT_EQ(store.defaultBrowserPerCalendar.value().value("work"),
              QStringLiteral("Alpha.desktop"));

    // Index 0 is Main, yet "Main.desktop" is not stored: the entry goes away, so the calendar
    // keeps following the default.
    picker.setCurrentIndex(0);
    Q_EMIT picker.activated(0);
    EXPECT_FALSE(store.defaultBrowserPerCalendar.value().contains("work"));
}

TEST_F(BrowserPickerTest, AnUnknownStoredIdReadsAsTheFirstOptionAndStaysStored) {
    registry.installed = {browser("Main")};
    store.defaultBrowserPerCalendar.set({{"work", "gone.desktop"}});
    BrowserPicker picker(model());
    EXPECT_EQ(picker.count(), 3); // "System default", separator, Main
    EXPECT_EQ(picker.selectedOption(), 0);
    // Showing the first option is a matter of display only. Opening the picker must not overwrite
    // the stored id.
    EXPECT_EQ(store.defaultBrowserPerCalendar.value().value("work"),
              QStringLiteral("gone.desktop"));
}

TEST_F(BrowserPickerTest, InTheEventDetailsTheControlWidensOnceAndStaysWide) {
    registry.installed = {browser("Main"), browser("Alpha")};
    registry.defaultId = QStringLiteral("Main.desktop");
    BrowserPicker picker(model(BrowserPickerSource::event));
    EXPECT_EQ(picker.maximumWidth(), 15);
    // The control reacts to the store itself, with no pick made. Clearing the entry afterwards
    // must not bring the limit of 15 back.
    store.defaultBrowserPerCalendar.set({{"work", "Alpha.desktop"}});
    EXPECT_GT(picker.maximumWidth(), 15);
    store.defaultBrowserPerCalendar.set({});
    EXPECT_GT(picker.maximumWidth(), 15);
}

} // namespace
} // namespace orvo::app
