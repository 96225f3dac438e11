/*
 * Follows the appearance choice from its stored text to an OrvoAppearance, on to a forced colour
 * scheme or none, and finally to the application's palette; the row tests go the other way, from
 * the picker to the store. Each test that needs preferences makes its own in memory. The forced
 * scheme, the desktop settings and the palette are shared by the whole process, so the order of
 * steps within a test matters.
 */
#include "OrvoKit/Appearance/OrvoAppearance.h"
#include "OrvoKit/Appearance/OrvoAppearanceRow.h"
#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Desktop/OrvoDesktopSettings.h"
#include "OrvoKit/Settings/OrvoPicker.h"
#include "OrvoKit/Settings/OrvoRowLabel.h"
#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"

#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"
#include "tests/support/TestEnvironment.h"

#include <QGuiApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace orvo::kit;
using orvo::test::InMemoryPreferences;

namespace {

// Initialised with the other globals, normally before main, so defaultsKey() has to work without
// an application object.
const QString key = OrvoAppearancePreference::defaultsKey();

// Reads the palette anew at each call, so it shows the effect of the latest change.
bool applicationIsDark() {
    return OrvoAdaptiveColor::isDark(QGuiApplication::palette());
}

// The match is exact and by type: "Dark" with a capital, an unknown word and the number 2 all fall
// back to system instead of failing.
TEST(OrvoAppearance, StoredValueReadsAsSystemUnlessExactlyValid) {
    InMemoryPreferences preferences;
    struct Case {
        const char* name;
        QVariant stored;
        OrvoAppearance expected;
    } cases[] = {
        {"absent", QVariant(), OrvoAppearance::system},
        {"light", QStringLiteral("light"), OrvoAppearance::light},
        {"dark", QStringLiteral("dark"), OrvoAppearance::dark},
        {"system", QStringLiteral("system"), OrvoAppearance::system},
        {"capitalised", QStringLiteral("Dark"), OrvoAppearance::system},
        {"another word", QStringLiteral("sepia"), OrvoAppearance::system},
        {"an older integer", QVariant(2), OrvoAppearance::system},
    };
    for (const Case& c : cases) {
        // An invalid QVariant stands for "nothing stored". The cases share one store, so the key
        // is removed to clear what an earlier case may have left.
        if (c.stored.isValid())
            preferences.setValue(key, c.stored);
        else
            preferences.remove(key);
        EXPECT_EQ(OrvoAppearancePreference::stored(preferences), c.expected) << c.name;
    }
    // Writing uses the same lower-case word that the table above reads back as dark.
    OrvoAppearancePreference::store(OrvoAppearance::dark, preferences);
    EXPECT_EQ(preferences.value(key), QVariant(QStringLiteral("dark")));
}

TEST(OrvoAppearance, TitlesAndSchemes) {
    EXPECT_EQ(OrvoAppearancePreference::title(OrvoAppearance::system, OrvoLanguage::en),
              QStringLiteral("Auto"));
    EXPECT_EQ(OrvoAppearancePreference::title(OrvoAppearance::dark, OrvoLanguage::pt),
              QStringLiteral("Escuro"));
    EXPECT_EQ(OrvoAppearancePreference::title(OrvoAppearance::dark, OrvoLanguage::es),
              QStringLiteral("Oscuro"));
    EXPECT_EQ(OrvoAppearancePreference::scheme(OrvoAppearance::light), OrvoColorScheme::light);
    // No value means that nothing is forced and the desktop decides.
    EXPECT_EQ(OrvoAppearancePreference::scheme(OrvoAppearance::system), std::nullopt);
}

// A forced scheme wins over the desktop: light forced on a dark desktop gives light. With nothing
// forced the desktop's scheme counts, and a desktop without a preference gives light.
TEST(OrvoApplicationAppearance, EffectiveSchemeIsForcedOrTheDesktopsLightByDefault) {
    struct Case {
        std::optional<OrvoColorScheme> forced;
        OrvoColorScheme desktop;
        OrvoColorScheme expected;
    } cases[] = {
        {std::nullopt, OrvoColorScheme::noPreference, OrvoColorScheme::light},
        {std::nullopt, OrvoColorScheme::dark, OrvoColorScheme::dark},
        {std::nullopt, OrvoColorScheme::light, OrvoColorScheme::light},
        {OrvoColorScheme::light, OrvoColorScheme::dark, OrvoColorScheme::light},
        {OrvoColorScheme::dark, OrvoColorScheme::light, OrvoColorScheme::dark},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrvoApplicationAppearance::effectiveScheme(c.forced, c.desktop), c.expected);
}

TEST(OrvoAppearance, ApplyStoredForcesOrFollowsTheDesktop) {
    InMemoryPreferences preferences;
    orvo::test::DesktopSettingsScope desktop(false, true);
    // The store is empty, which reads as system, so nothing is forced and the palette is dark only
    // because the desktop is.
    OrvoAppearancePreference::applyStored(preferences);
    EXPECT_EQ(OrvoApplicationAppearance::instance().forcedScheme(), std::nullopt);
    EXPECT_TRUE(applicationIsDark());
    // The palette has to follow the desktop by itself here: applyStored is not called again.
    OrvoDesktopSettings::instance().setColorSchemeOverride(OrvoColorScheme::light);
    EXPECT_FALSE(applicationIsDark());
    preferences.setValue(key, QStringLiteral("dark"));
    OrvoAppearancePreference::applyStored(preferences);
    EXPECT_TRUE(applicationIsDark());
    // With nothing forced, a desktop without a preference would give light. Staying dark shows
    // that the stored choice still holds.
    OrvoDesktopSettings::instance().setColorSchemeOverride(OrvoColorScheme::noPreference);
    EXPECT_TRUE(applicationIsDark());
}

TEST(OrvoAppearanceRow, ChoosingStoresAndAppliesAtOnce) {
    // Declared before the window, because the row keeps to this store and is deleted with the
    // window, which goes first.
    InMemoryPreferences preferences;
    QWidget window;
    auto* label = new QLabel(QStringLiteral("an open window"), &window);
    auto* row = new OrvoAppearanceRow(preferences, &window);
    window.show();
    // An empty store shows as a selected "system", not as an empty selection. The row is given no
    // language, so the title "Auto" below depends on the environment; under a Spanish one it would
    // be "Automático".
    EXPECT_EQ(row->picker()->selection(), QVariant(QStringLiteral("system")));
    EXPECT_EQ(OrvoPicker::label(row->picker()->selection(), row->picker()->options()),
              QStringLiteral("Auto"));
    row->picker()->choose(QStringLiteral("dark"));
    EXPECT_EQ(preferences.value(key), QVariant(QStringLiteral("dark")));
    // Open windows take the new palette as soon as the event loop next runs.
    QCoreApplication::processEvents();
    EXPECT_TRUE(OrvoAdaptiveColor::isDark(label->palette()));
    row->picker()->choose(QStringLiteral("system"));
    EXPECT_EQ(preferences.value(key), QVariant(QStringLiteral("system")));
    QCoreApplication::processEvents();
    // With system chosen nothing is forced, so this also relies on the desktop not being dark at
    // this point.
    EXPECT_FALSE(OrvoAdaptiveColor::isDark(label->palette()));
    // Written past the picker, which has to follow the store all the same and read the invalid
    // "Dark" as system.
    preferences.setValue(key, QStringLiteral("Dark"));
    EXPECT_EQ(row->picker()->selection(), QVariant(QStringLiteral("system")));
    preferences.setValue(key, QStringLiteral("light"));
    EXPECT_EQ(row->picker()->selection(), QVariant(QStringLiteral("light")));
}

TEST(OrvoAppearanceRow, ReadsInTheKitLanguage) {
    // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG, so values from the machine
    // running the test would otherwise decide the language. The scope has to stand before the row
    // is made.
    orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                              {"LC_ALL", nullptr},
                                              {"LC_MESSAGES", nullptr},
                                              {"LANG", "es_ES.UTF-8"}};
    InMemoryPreferences preferences;
    OrvoAppearanceRow row(preferences);
    EXPECT_EQ(row.label()->titleLabel()->text(), QStringLiteral("Apariencia"));
    QStringList titles;
    for (const OrvoPickerOption& option : row.picker()->options())
        titles << option.title;
    // The order counts too: light, dark, then automatic last, although system is the default.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Claro"), QStringLiteral("Oscuro"),
                                   QString::fromUtf16(u"Automático")}));
}

} // namespace
