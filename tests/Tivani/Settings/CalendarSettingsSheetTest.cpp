// One calendar's options: the stored lists they read and write, and the sheet over them.
#include "Tivani/Settings/CalendarSettingsDialog.h"
#include "Tivani/Settings/CalendarSettingsViewModel.h"
#include "Tivani/Settings/Checkbox.h"

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "tests/Tivani/Settings/FakeBrowserRegistry.h"
#include "tests/fakes/FakeWorkspace.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "RoridoDizi/L10n.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <QDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

// Counts writes over all keys together, including those a test makes while seeding.
class CountingDefaults final : public platform::InMemoryUserDefaults {
public:
    void set(const QVariant& value, const QString& key) override {
        ++writes;
        InMemoryUserDefaults::set(value, key);
    }
    int writes = 0;
};

class CalendarSettingsSheetTest : public testing::Test {
protected:
    // The calendar's id is "work", which the tests look for in the stored lists. The registry is
    // optional, and the test that passes one expects a browser picker in the sheet.
    std::unique_ptr<CalendarSettingsViewModel> model(const BrowserRegistry* browsers = nullptr) {
        core::CalendarModel calendar;
        calendar.id = QStringLiteral("work");
        calendar.title = QStringLiteral("Work");
        return std::make_unique<CalendarSettingsViewModel>(calendar, workspace, store, browsers);
    }

    std::shared_ptr<CountingDefaults> defaults = std::make_shared<CountingDefaults>();
    LocalStorageProvider store{defaults};
    test::FakeWorkspace workspace;
};

TEST_F(CalendarSettingsSheetTest, OpeningWritesNothingAndShowsTheStoredLists) {
    // "work" is stored twice on purpose: opening the sheet must not tidy up the duplicate.
    store.holidayCalendars.set({"work", "other", "work"});
    store.silencedCalendars.set({"work"});
    // Seeding went through the same counter, so it is reset before the sheet opens.
    defaults->writes = 0;
    CalendarSettingsDialog sheet(model());
    EXPECT_EQ(defaults->writes, 0);
    EXPECT_TRUE(sheet.holidayCalendarCheckbox()->isChecked());
    // The lists work in opposite directions. Being in the holiday list checks its box, while being
    // in the silenced list unchecks this one. The hidden-title list is empty, so the title box
    // below is checked.
    EXPECT_FALSE(sheet.showNextEventCheckbox()->isChecked());
    EXPECT_TRUE(sheet.showNextEventTitleCheckbox()->isChecked());
}

TEST_F(CalendarSettingsSheetTest, ClicksWriteTheirListsAndOffRemovesEveryEntry) {
    store.holidayCalendars.set({"work", "other", "work"});
    CalendarSettingsDialog sheet(model());

    // The box starts checked, so the click turns it off and both "work" entries go, leaving
    // {"other"}.
    sheet.holidayCalendarCheckbox()->click();
    EXPECT_EQ(store.holidayCalendars.value(), QStringList{"other"});
    // Turning this option off adds the id to the silenced list; the second click further down
    // takes it out again.
    sheet.showNextEventCheckbox()->click();
    EXPECT_EQ(store.silencedCalendars.value(), QStringList{"work"});
    sheet.showNextEventTitleCheckbox()->click();
    EXPECT_EQ(store.hiddenEventStatusItemTitleCalendars.value(), QStringList{"work"});
    sheet.showNextEventCheckbox()->click();
    EXPECT_TRUE(store.silencedCalendars.value().isEmpty());

    // A write from elsewhere (the calendars page) shows at once.
    store.silencedCalendars.set({"work"});
    EXPECT_FALSE(sheet.showNextEventCheckbox()->isChecked());
}

TEST_F(CalendarSettingsSheetTest, TheCloseButtonClosesTheSheet) {
    CalendarSettingsDialog sheet(model());
    sheet.show();
    sheet.closeButton()->click();
    EXPECT_FALSE(sheet.isVisible());
    // Closing counts as a rejection but loses nothing, as each click has already written its list.
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

TEST(CalendarSettingsLists, UpdatingAppendsOrRemovesEveryEntry) {
    struct Case {
        const char* name;
        QStringList list;
        bool included;
        QStringList expected;
    };
    // Adding does not look for an existing entry, so {"x"} becomes {"x", "x"}. Removal therefore
    // has to drop every match: {"x", "a", "x"} becomes {"a"}.
    const Case cases[] = {
        {"appended at the end", {"a"}, true, {"a", "x"}},
        {"appended again when present", {"x"}, true, {"x", "x"}},
        {"every entry removed", {"x", "a", "x"}, false, {"a"}},
        {"absent stays absent", {"a"}, false, {"a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalendarSettingsViewModel::updating(c.list, QStringLiteral("x"), c.included),
                  c.expected)
            << c.name;
    }
}

// Adds a color scheme as the parameter to the plain fixture, so the picture is taken once for each
// scheme.
class CalendarSettingsSheetLooks : public CalendarSettingsSheetTest,
                                   public testing::WithParamInterface<kit::OrvoColorScheme> {};

TEST_P(CalendarSettingsSheetLooks, Sheet) {
    kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam());
    store.holidayCalendars.set({"work"});
    // Declared before the sheet and so destroyed after it, since the sheet's model is given only a
    // pointer to the registry.
    test::FakeBrowserRegistry browsers;
    browsers.installed = {{"main.desktop", "Main Browser", "web-browser"},
                          {"other.desktop", "Other Browser", "web-browser"}};
    browsers.defaultId = QStringLiteral("main.desktop");
    CalendarSettingsDialog sheet(model(&browsers));
    ASSERT_NE(sheet.browserPicker(), nullptr);
    sheet.show();
    QDir directory(QStringLiteral(ORVO_SETTINGS_TEST_OUTPUT_DIR));
    // Creates the output directory itself if needed; saving a picture does not create missing
    // directories.
    directory.mkpath(QStringLiteral("."));
    // Scheme and language are part of the name, for example "calendar-sheet-dark-en", so that runs
    // in either language do not overwrite each other's pictures.
    const QString name =
        QStringLiteral("calendar-sheet-%1-%2")
            .arg(GetParam() == kit::OrvoColorScheme::dark ? QStringLiteral("dark")
                                                          : QStringLiteral("light"),
                 core::L10n::isPortuguese() ? QStringLiteral("pt") : QStringLiteral("en"));
    EXPECT_TRUE(sheet.grab().save(directory.filePath(name + QStringLiteral(".png")), "PNG"));
    // The appearance is one instance for the whole process, so a forced scheme would carry over
    // into later tests.
    kit::OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Looks, CalendarSettingsSheetLooks,
                         testing::Values(kit::OrvoColorScheme::light, kit::OrvoColorScheme::dark));

} // namespace
} // namespace orvo::app
