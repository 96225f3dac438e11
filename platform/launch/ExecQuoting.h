#pragma once

#include <QString>

namespace orvo::platform {

// A program path written as the one argument of a start-up file's command line, so that
// whatever characters it holds it names that file and nothing else: no word splitting, no
// variable or specifier expansion, no shell. Both throw LaunchRegistrationError unsafePath
// for a relative path or one with control characters, which neither format can carry.

// For the Exec key of a desktop entry: quoted, with `"`, `` ` ``, `$` and `\` escaped, `%`
// doubled, then escaped once more as a string value (so a backslash becomes four).
QString desktopEntryExecValue(const QString& programPath);

// For ExecStart of a systemd unit: quoted, with `"` and `\` escaped, `%` and `$` doubled.
QString systemdExecValue(const QString& programPath);

// A desktop entry's string value: backslash, newline, tab and carriage return escaped.
QString desktopEntryStringValue(const QString& text);

} // namespace orvo::platform
