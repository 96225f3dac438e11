/*
 * Checks where the application shows itself and how an older appearance choice moves to the key
 * the kit uses. Each table row gets a fresh in-memory store, so no row sees what another wrote. An
 * invalid QVariant in a row leaves its key unset, and reading an unset key gives the same invalid
 * value back, so it serves both as input and as expected result.
 */
#include "Tivani/App/AppPresence.h"
#include "Tivani/App/AppearanceMigration.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

using orvo::app::AppearanceMigration;
using orvo::app::AppPresence;
using orvo::platform::InMemoryUserDefaults;

namespace {

TEST(AppPresence, OnlyAStoredBooleanChoosesTheTray) {
    struct Case {
        const char* name;
        QVariant stored;
        bool taskbar;
    };
    // Plain conversion to a boolean would turn both the string "false" and the number 0 into
    // false. These rows expect true, so the stored type counts and anything but a real boolean
    // means the taskbar.
    const Case cases[] = {
        {"nothing stored", QVariant(), true},        {"true", true, true},  {"false", false, false},
        {"a string", QStringLiteral("false"), true}, {"a number", 0, true},
    };
    for (const Case& c : cases) {
        InMemoryUserDefaults storage;
        if (c.stored.isValid())
            storage.set(c.stored, AppPresence::showInDockKey);
        EXPECT_EQ(AppPresence::showInDock(storage), c.taskbar) << c.name;
    }
}

TEST(AppPresence, TheTrayAloneOnlyWhileNoAgendaWindowIsOnScreen) {
    using Policy = AppPresence::Policy;
    EXPECT_EQ(AppPresence::plainPolicy(true), Policy::regular);
    EXPECT_EQ(AppPresence::plainPolicy(false), Policy::accessory);
    // The first argument is the stored choice, the second whether an agenda window is on screen. A
    // visible window lifts the tray-only choice to regular; without one the stored choice decides.
    EXPECT_EQ(AppPresence::windowAwarePolicy(false, true), Policy::regular);
    EXPECT_EQ(AppPresence::windowAwarePolicy(false, false), Policy::accessory);
    EXPECT_EQ(AppPresence::windowAwarePolicy(true, false), Policy::regular);
}

TEST(AppearanceMigration, CarriesTheOlderChoiceOverOnce) {
    struct Case {
        const char* name;
        QVariant older;
        QVariant kit;
        QVariant expectedKit;
    };
    // Only 1 and 2 are translated; 0, 3 and -1 leave the kit's key unset. Any value already under
    // that key blocks the move, even the number 7.
    const Case cases[] = {
        {"light", 1, QVariant(), QStringLiteral("light")},
        {"dark", 2, QVariant(), QStringLiteral("dark")},
        {"automatic", 0, QVariant(), QVariant()},
        {"out of range", 3, QVariant(), QVariant()},
        {"negative", -1, QVariant(), QVariant()},
        {"nothing", QVariant(), QVariant(), QVariant()},
        {"the kit's choice wins", 1, QStringLiteral("system"), QStringLiteral("system")},
        {"a number under the kit's key counts as a choice", 2, 7, 7},
    };
    for (const Case& c : cases) {
        InMemoryUserDefaults storage;
        if (c.older.isValid())
            storage.set(c.older, AppearanceMigration::olderKey);
        if (c.kit.isValid())
            storage.set(c.kit, QStringLiteral("orvo.appearance"));
        AppearanceMigration::run(storage);
        EXPECT_EQ(storage.object(QStringLiteral("orvo.appearance")), c.expectedKit) << c.name;
        // The older value must survive the run unchanged, whether or not it was carried over.
        EXPECT_EQ(storage.object(AppearanceMigration::olderKey), c.older) << c.name;
    }
}

TEST(AppearanceMigration, ALaterChangeOfTheOlderKeyIsNotCarriedOver) {
    InMemoryUserDefaults storage;
    storage.set(2, AppearanceMigration::olderKey);
    AppearanceMigration::run(storage);
    storage.set(1, AppearanceMigration::olderKey);
    // The first run stored "dark" under the kit's key, so the older key's change to 1 is ignored
    // and the result is empty.
    EXPECT_FALSE(AppearanceMigration::run(storage).has_value());
    EXPECT_EQ(storage.object(QStringLiteral("orvo.appearance")), QVariant(QStringLiteral("dark")));
}

} // namespace
