/*
 * Checks how the program recognises that it runs under a test runner, and what its version texts
 * fall back to. The detection takes variable names and arguments as plain lists, so a table can
 * try launches that never happen. Two further tests ask about the running program itself.
 */
#include "Tivani/BuildConfig.h"

#include <gtest/gtest.h>

using orvo::app::BuildConfig;

namespace {

TEST(BuildConfig, RecognisesATestRun) {
    // The environment holds names without values, which is why a variable set to nothing still
    // counts.
    struct Case {
        const char* what;
        QStringList environment;
        QStringList arguments;
        bool testing;
    } cases[] = {
        {"bundle path variable, even empty", {QStringLiteral("XCTestBundlePath")}, {}, true},
        {"session identifier variable", {QStringLiteral("XCTestSessionIdentifier")}, {}, true},
        {"the test runner by path",
         {},
         {QStringLiteral("/build/tests/Tivani/orvo-app-tests")},
         true},
        {"a path ending in xctest", {}, {QStringLiteral("/usr/bin/xctest")}, true},
        {"a bundle with the xctest extension", {}, {QStringLiteral("/tmp/App.xctest")}, true},
        {"the exact testing-library flag",
         {},
         {QStringLiteral("app"), QStringLiteral("--testing-library")},
         true},
        {"a flag that only begins like it", {}, {QStringLiteral("--testing-library=swift")}, false},
        {"an ordinary launch",
         {QStringLiteral("HOME")},
         {QStringLiteral("/usr/bin/orvo-calendar")},
         false},
    };
    // The flag must match as a whole: --testing-library counts, --testing-library=swift does not.
    for (const auto& c : cases)
        EXPECT_EQ(BuildConfig::isTestRun(c.environment, c.arguments), c.testing) << c.what;
}

TEST(BuildConfig, ThisTestProgramIsATestRun) {
    // Nothing is passed in, so the answer has to come from the running process.
    EXPECT_TRUE(BuildConfig::isTesting());
}

TEST(BuildConfig, VersionTextsFallBackWhenMissing) {
    EXPECT_EQ(BuildConfig::versionText(std::nullopt, QStringLiteral("0.0.0")),
              QStringLiteral("0.0.0"));
    EXPECT_EQ(BuildConfig::versionText(QStringLiteral("1.2.3"), QStringLiteral("0.0.0")),
              QStringLiteral("1.2.3"));
    // Any text passes, be it a real version or the fallback.
    EXPECT_FALSE(BuildConfig::shortVersion().isEmpty());
    EXPECT_EQ(BuildConfig::bundleIdentifier(), QStringLiteral("com.mavelin.orvo.agenda"));
}

} // namespace
