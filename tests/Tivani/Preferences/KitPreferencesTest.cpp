/*
 * Checks that the kit's settings reach the application's store and that changes in the store reach
 * the kit. Values written by the kit's helpers pass through KitPreferences into
 * LocalStorageProvider and end in an in-memory storage, where the first test reads them raw before
 * reading them back from the top. The second test goes the other way, writing to the store and
 * listening on the preferences object.
 */
#include "Tivani/Preferences/KitPreferences.h"

#include "Tivani/Preferences/LocalStorageProvider.h"

#include "OrvoKit/Appearance/OrvoAppearance.h"
#include "OrvoKit/Mascot/OrvoOrvitoPreference.h"
#include "OrvoKit/Onboarding/OrvoOnboardingState.h"
#include "OrvoKit/Settings/OrvoPaneMemory.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

using namespace orvo::kit;
using orvo::app::KitPreferences;
using orvo::app::LocalStorageProvider;

namespace {

struct KitPreferencesTest : ::testing::Test {
    // The three members form a chain, each built from the one before, so their order of
    // declaration must stay.
    std::shared_ptr<orvo::platform::InMemoryUserDefaults> storage =
        std::make_shared<orvo::platform::InMemoryUserDefaults>();
    LocalStorageProvider store{storage};
    KitPreferences preferences{store};
};

TEST_F(KitPreferencesTest, TheKitsPreferencesAreKeptInTheStoreWithTheirTypes) {
    OrvoAppearancePreference::store(OrvoAppearance::dark, preferences);
    OrvoOnboardingState(preferences).markCompleted();
    OrvoPaneMemory(preferences).saveIdentifier(QStringLiteral("calendars"));
    preferences.setValue(OrvoOrvitoPreference::defaultsKey(), false);

    EXPECT_EQ(storage->object(QStringLiteral("orvo.appearance")), QVariant(QStringLiteral("dark")));
    EXPECT_EQ(storage->object(QStringLiteral("orvo.onboarding.completed")), QVariant(true));
    EXPECT_EQ(storage->object(QStringLiteral("orvo.settings.lastPane")),
              QVariant(QStringLiteral("calendars")));
    EXPECT_EQ(OrvoAppearancePreference::stored(preferences), OrvoAppearance::dark);
    EXPECT_TRUE(OrvoOnboardingState(preferences).isCompleted());
    // The stored false wins although true is passed as the second argument.
    EXPECT_FALSE(OrvoOrvitoPreference::isVisible(preferences, true));

    // Resetting removes the key instead of storing false.
    OrvoOnboardingState(preferences).reset();
    EXPECT_FALSE(preferences.contains(QStringLiteral("orvo.onboarding.completed")));
}

TEST_F(KitPreferencesTest, AWriteAnywhereInTheStoreIsAnnouncedToTheKit) {
    QStringList announced;
    QObject::connect(&preferences, &OrvoPreferences::changed,
                     [&](const QString& key) { announced.append(key); });
    store.set(QStringLiteral("light"), QStringLiteral("orvo.appearance"));
    // Nothing was stored under this key, yet its removal is announced too.
    preferences.remove(QStringLiteral("orvo.orvito.visible"));
    EXPECT_EQ(announced, (QStringList{QStringLiteral("orvo.appearance"),
                                      QStringLiteral("orvo.orvito.visible")}));
    EXPECT_EQ(OrvoAppearancePreference::stored(preferences), OrvoAppearance::light);
}

} // namespace
