/*
 * Tells which build is running and whether it was started for a preview or a test, from
 * compiled-in macros, the environment and the process's own command line. An empty macro becomes
 * no value in compiledText, and versionText then puts the fallback in its place. The rules take
 * their inputs as parameters, so they can be run on made-up values.
 */
#include "Tivani/BuildConfig.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace orvo::app {
namespace {

std::optional<QString> compiledText(const char* value) {
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return QString::fromUtf8(value);
}

// The process's own arguments, readable before any application object exists.
QStringList launchArguments() {
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    // With no readable command line, test detection rests on the environment alone.
    if (!commandLine.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    // Each argument ends in a NUL, so "a\0b\0" splits into "a", "b" and an empty tail, which is
    // dropped.
    for (const QByteArray& argument : commandLine.readAll().split('\0')) {
        if (!argument.isEmpty())
            arguments.append(QString::fromLocal8Bit(argument));
    }
    return arguments;
}

} // namespace

QString BuildConfig::versionText(const std::optional<QString>& value, const QString& fallback) {
    return value.value_or(fallback);
}

QString BuildConfig::shortVersion() {
    static const QString version = versionText(compiledText(ORVO_SHORT_VERSION), QStringLiteral("0.0.0"));
    return version;
}

QString BuildConfig::buildNumber() {
    static const QString number = versionText(compiledText(ORVO_BUILD_NUMBER), QStringLiteral("0"));
    return number;
}

QString BuildConfig::bundleIdentifier() {
    static const QString identifier =
        versionText(compiledText(ORVO_BUNDLE_IDENTIFIER), QStringLiteral("com.mavelin.orvo.agenda"));
    return identifier;
}

// Only the variable's presence counts, whatever its value.
bool BuildConfig::isPreview() {
    static const bool preview =
        QProcessEnvironment::systemEnvironment().contains(QStringLiteral("XCODE_RUNNING_FOR_PREVIEWS"));
    return preview;
}

bool BuildConfig::isTesting() {
    static const bool testing =
        isTestRun(QProcessEnvironment::systemEnvironment().keys(), launchArguments());
    return testing;
}

bool BuildConfig::isTestRun(const QStringList& environmentNames, const QStringList& arguments) {
    static const char* const markers[] = {"XCTestBundlePath", "XCTestBundleInjectPath",
                                          "XCTestConfigurationFilePath", "XCTestSessionIdentifier"};
    for (const char* marker : markers) {
        if (environmentNames.contains(QLatin1String(marker)))
            return true;
    }
    for (const QString& argument : arguments) {
        // Comparing the file name lets a program match from any folder, so "/opt/x/orvo-app-tests"
        // counts; the suffix test catches bundles such as "/tmp/App.xctest".
        const QFileInfo path(argument);
        if (path.fileName() == QLatin1String(testRunnerName) ||
            argument == QLatin1String("--testing-library") ||
            path.fileName() == QLatin1String("xctest") || path.suffix() == QLatin1String("xctest"))
            return true;
    }
    return false;
}

} // namespace orvo::app
