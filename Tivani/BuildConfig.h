#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::app {

// What the running build is and how it was started. Each answer is computed once, on first
// use, and kept for the life of the process.
class BuildConfig {
public:
    BuildConfig() = delete;

    static QString shortVersion();
    static QString buildNumber();
    static QString bundleIdentifier();
    static bool isPreview();
    // A test run does nothing with effects outside the process.
    static bool isTesting();

    // The rules behind the answers, over given inputs.
    static QString versionText(const std::optional<QString>& value, const QString& fallback);
    static bool isTestRun(const QStringList& environmentNames, const QStringList& arguments);
    // The name of the program that runs the application's tests.
    static constexpr const char* testRunnerName = "orvo-app-tests";
};

} // namespace orvo::app
