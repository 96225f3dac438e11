// The about pane's version line, and its picture.
#include "Tivani/Settings/AboutSettingsView.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Foundation/OrvoKitEnvironment.h"
#include "RoridoDizi/L10n.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"

#include <QDir>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

// The build number is left out for exactly "1". A build of "0" is shown, so the rule is not that
// the number must be greater than one.
TEST(AboutSettings, TheBuildNumberShowsUnlessItIsOne) {
    EXPECT_EQ(AboutSettingsView::versionText("1.5.1", "42"), QStringLiteral("1.5.1 (42)"));
    EXPECT_EQ(AboutSettingsView::versionText("1.5.1", "1"), QStringLiteral("1.5.1"));
    EXPECT_EQ(AboutSettingsView::versionText("0.0.0", "0"), QStringLiteral("0.0.0 (0)"));
}

class AboutLooks : public testing::TestWithParam<kit::OrvoColorScheme> {};

// Draws the pane in one color scheme and saves it as a picture to look at. The test fails only if
// the file cannot be written; nothing compares the pixels.
TEST_P(AboutLooks, AboutPane) {
    // The appearance is one object shared by the whole process, so the scheme is forced before the
    // pane is built and released at the end. Left in place, it would carry over into later tests.
    kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam());
    test::InMemoryPreferences preferences;
    kit::OrvoKitEnvironment environment{&preferences, nullptr, [](const QUrl&) {}};
    AboutSettingsView pane(environment, QStringLiteral("A. Author"), [] {});
    pane.show();
    QDir directory(QStringLiteral(ORVO_SETTINGS_TEST_OUTPUT_DIR));
    // Creates the directory with any missing parents, as saving a picture does not.
    directory.mkpath(QStringLiteral("."));
    // The scheme and the language are part of the name, as in about-dark-en, so the variants do
    // not overwrite each other.
    const QString name =
        QStringLiteral("about-%1-%2")
            .arg(GetParam() == kit::OrvoColorScheme::dark ? QStringLiteral("dark")
                                                          : QStringLiteral("light"),
                 core::L10n::isPortuguese() ? QStringLiteral("pt") : QStringLiteral("en"));
    EXPECT_TRUE(pane.grab().save(directory.filePath(name + QStringLiteral(".png")), "PNG"));
    kit::OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Looks, AboutLooks,
                         testing::Values(kit::OrvoColorScheme::light, kit::OrvoColorScheme::dark));

} // namespace
} // namespace orvo::app
