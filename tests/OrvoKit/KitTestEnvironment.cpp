/*
 * Gives the tests a fixed desktop in place of the real one. A listener registered during static
 * initialisation pins the shared settings before and after each test, and a DesktopSettingsScope
 * changes motion and colour scheme within one.
 */
#include "tests/OrvoKit/KitTestEnvironment.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Desktop/OrvoDesktopSettings.h"

#include <gtest/gtest.h>

namespace orvo::test {

namespace {

using kit::OrvoColorScheme;
using kit::OrvoDesktopSettings;

void pinDefaults() {
    // No test reads the real desktop: motion on, light, nothing forced.
    OrvoDesktopSettings::instance().setReduceMotionOverride(false);
    OrvoDesktopSettings::instance().setColorSchemeOverride(OrvoColorScheme::light);
    kit::OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
}

// Runs around every test of the program.
class PinnedDesktop : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { pinDefaults(); }
    void OnTestEnd(const ::testing::TestInfo&) override { pinDefaults(); }
};

// Initialising this constant registers the listener before main() runs the tests. The listener
// list takes ownership, so nothing here deletes it.
[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PinnedDesktop);
    return true;
}();

} // namespace

QDir kitTestOutputDirectory() {
    QString path = qEnvironmentVariable("ORVO_TEST_OUTPUT_DIR");
    if (path.isEmpty())
        path = QStringLiteral(ORVO_KIT_TEST_OUTPUT_DIR);
    QDir directory(path);
    // Creates the directory with any missing parents, and does no harm when it exists already.
    directory.mkpath(QStringLiteral("."));
    return directory;
}

DesktopSettingsScope::DesktopSettingsScope(bool reduceMotion, bool dark) {
    OrvoDesktopSettings::instance().setReduceMotionOverride(reduceMotion);
    OrvoDesktopSettings::instance().setColorSchemeOverride(dark ? OrvoColorScheme::dark
                                                                : OrvoColorScheme::light);
}

// Returns to the pinned defaults, not to the values in force before, so nested scopes don't stack.
DesktopSettingsScope::~DesktopSettingsScope() {
    pinDefaults();
}

} // namespace orvo::test
