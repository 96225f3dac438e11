// Draws the general and appearance panes offscreen, light and dark, in the process's language
// (the tests run once in English and once in Portuguese), for a person to look at.
#include "tests/Tivani/Settings/SettingsFixture.h"

#include "Tivani/Settings/GeneralSettingsView.h"
#include "Tivani/Settings/SettingsWindowController.h"
#include "Tivani/Settings/WeekdayChips.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"
#include "tests/support/Screenshot.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "RoridoDizi/L10n.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::kit::OrvoApplicationAppearance;
using orvo::kit::OrvoColorScheme;

namespace {

struct Look {
    const char* name;
    OrvoColorScheme scheme;
};

void PrintTo(const Look& look, std::ostream* out) {
    *out << look.name;
}

QDir outputDirectory() {
    QString path = qEnvironmentVariable("ORVO_TEST_OUTPUT_DIR");
    path = path.isEmpty() ? QStringLiteral(ORVO_SETTINGS_TEST_OUTPUT_DIR)
                          : path + QStringLiteral("/Settings");
    QDir directory(path);
    directory.mkpath(QStringLiteral("."));
    return directory;
}

// As the shared helper saves, with the ellipsis of the buttons that open a window allowed.
void save(QWidget* window, const QString& name) {
    orvo::test::settleLayout(window);
    const QStringList clipped = orvo::test::clippedContent(
        window, {QStringLiteral("Choose\u2026"), QStringLiteral("Escolher\u2026"),
                 QStringLiteral("Places without map\u2026"),
                 QStringLiteral("Lugares sem mapa\u2026")});
    EXPECT_TRUE(clipped.isEmpty())
        << name.toStdString() << ":\n  " << clipped.join(QStringLiteral("\n  ")).toStdString();
    const QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull()) << name.toStdString();
    EXPECT_TRUE(shot.save(outputDirectory().filePath(name + QStringLiteral(".png")), "PNG"));
}

class SettingsScreenshots : public ::testing::TestWithParam<Look>,
                            public orvo::test::SettingsFixture {
protected:
    SettingsScreenshots() : SettingsFixture(orvo::core::L10n::isPortuguese() ? "pt_BR" : "en_US") {}
    void SetUp() override {
        OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    void TearDown() override {
        OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
    }

    QString name(const char* pane) const {
        return QStringLiteral("%1-%2-%3")
            .arg(QLatin1String(pane), QLatin1String(GetParam().name),
                 orvo::core::L10n::isPortuguese() ? QStringLiteral("pt") : QStringLiteral("en"));
    }

    orvo::test::InMemoryPreferences kitPreferences;
};

TEST_P(SettingsScreenshots, GeneralFromTheTopWithTheCustomFormat) {
    store.statusItemDateStyle.set(0);
    store.statusItemDateFormat.set(QStringLiteral("EEE d MMM"));
    SettingsWindowController window(model(), kitPreferences, {});
    window.open(SettingsTab::general);
    save(window.window(), name("general"));
}

TEST_P(SettingsScreenshots, GeneralAtTheBottomWithTheLinuxRows) {
    SettingsWindowController window(model(), kitPreferences, {});
    window.open(SettingsTab::general);
    orvo::test::settleLayout(window.window());
    auto* page = window.window()->findChild<GeneralSettingsView*>();
    ASSERT_NE(page, nullptr);
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    save(window.window(), name("general-bottom"));
}

TEST_P(SettingsScreenshots, GeneralAtTheHighlightedDays) {
    store.firstWeekday.set(2);
    store.highlightedWeekdays.set({0, 6, 3});
    SettingsWindowController window(model(), kitPreferences, {});
    window.open(SettingsTab::general);
    orvo::test::settleLayout(window.window());
    auto* page = window.window()->findChild<GeneralSettingsView*>();
    auto* chips = window.window()->findChild<WeekdayChips*>();
    ASSERT_TRUE(page && chips);
    page->ensureWidgetVisible(chips, 0, 200);
    save(window.window(), name("general-calendar"));
}

TEST_P(SettingsScreenshots, Appearance) {
    SettingsWindowController window(model(), kitPreferences, {});
    window.open(SettingsTab::appearance);
    save(window.window(), name("appearance"));
}

INSTANTIATE_TEST_SUITE_P(Looks, SettingsScreenshots,
                         ::testing::Values(Look{"light", OrvoColorScheme::light},
                                           Look{"dark", OrvoColorScheme::dark}),
                         [](const auto& look) { return std::string(look.param.name); });

} // namespace
