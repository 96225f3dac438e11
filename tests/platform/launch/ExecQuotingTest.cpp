/*
 * Checks how a program path is written into the two launch formats, desktop entries and systemd
 * units, which escape differently. A table pairs each path with both expected results, and a
 * second list holds paths that both functions must reject by throwing.
 */
#include "platform/launch/ExecQuoting.h"

#include "platform/launch/LaunchRegistrationError.h"

#include <gtest/gtest.h>

using orvo::platform::desktopEntryExecValue;
using orvo::platform::LaunchRegistrationError;
using orvo::platform::systemdExecValue;

namespace {

TEST(ExecQuoting, EveryPathIsOneQuotedArgumentWithNothingToExpand) {
    struct Case {
        const char* name;
        const char* path;
        const char* desktopEntry;
        const char* systemd;
    };
    // The dollar shows the difference: "/a$HOME" gets a backslash that is then doubled for the
    // desktop entry, but a second dollar for systemd. One backslash becomes four in the first
    // format and two in the second. A percent sign is doubled in both.
    const Case cases[] = {
        {"plain", "/usr/bin/orvo-calendar", R"("/usr/bin/orvo-calendar")",
         R"("/usr/bin/orvo-calendar")"},
        {"blank", "/opt/Orvo Calendar/orvo", R"("/opt/Orvo Calendar/orvo")",
         R"("/opt/Orvo Calendar/orvo")"},
        {"double quote", R"(/a"b)", R"("/a\\"b")", R"("/a\"b")"},
        {"dollar", "/a$HOME", R"("/a\\$HOME")", R"("/a$$HOME")"},
        {"backtick", "/a`id`", R"("/a\\`id\\`")", R"("/a`id`")"},
        {"backslash", R"(/a\b)", R"("/a\\\\b")", R"("/a\\b")"},
        {"percent", "/a%u%h", R"("/a%%u%%h")", R"("/a%%u%%h")"},
        {"semicolon and ampersand", "/a;b&c|d", R"("/a;b&c|d")", R"("/a;b&c|d")"},
        {"non-ASCII", "/home/joão/orvo", R"("/home/joão/orvo")", R"("/home/joão/orvo")"},
    };
    for (const Case& row : cases) {
        const QString path = QString::fromUtf8(row.path);
        EXPECT_EQ(desktopEntryExecValue(path), QString::fromUtf8(row.desktopEntry)) << row.name;
        EXPECT_EQ(systemdExecValue(path), QString::fromUtf8(row.systemd)) << row.name;
    }
}

TEST(ExecQuoting, PathsNeitherFormatCanCarryAreRefused) {
    // Relative and empty paths are refused, and so are control characters: the line break in the
    // fourth path would otherwise start an Exec line of its own.
    const char* cases[] = {"orvo-calendar", "./orvo", "", "/a\nExec=/bin/sh", "/a\rb", "/a\tb"};
    for (const char* path : cases) {
        EXPECT_THROW(desktopEntryExecValue(QString::fromUtf8(path)), LaunchRegistrationError)
            << path;
        EXPECT_THROW(systemdExecValue(QString::fromUtf8(path)), LaunchRegistrationError) << path;
    }
}

} // namespace
