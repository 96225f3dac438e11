/*
 * Turns program paths and text into values for start-up files, escaping character by character.
 * Both command-line functions first pass the path through checkProgramPath(), so a rejected path
 * yields no text at all, and the desktop one sends its quoted result through
 * desktopEntryStringValue() as a second layer.
 */
#include "platform/launch/ExecQuoting.h"

#include "platform/launch/LaunchRegistrationError.h"

#include <QDir>

#include <algorithm>

namespace orvo::platform {
namespace {

void checkProgramPath(const QString& programPath) {
    const bool hasControl = std::any_of(programPath.begin(), programPath.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
    // An empty path counts as relative and is rejected too. A space (0x20) passes, since the
    // quotes keep it inside the one argument.
    if (hasControl || !QDir::isAbsolutePath(programPath)) {
        throw LaunchRegistrationError(LaunchRegistrationError::Kind::unsafePath,
                                      QStringLiteral("the program path cannot be registered"));
    }
}

} // namespace

QString desktopEntryStringValue(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString desktopEntryExecValue(const QString& programPath) {
    checkProgramPath(programPath);
    QString quoted = QStringLiteral("\"");
    // For /opt/a$b the loop gives "/opt/a\$b", quotes included, and the string escape below makes
    // that "/opt/a\\$b"; /opt/5% becomes "/opt/5%%".
    for (const QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    // The string escapes of the file format are undone before the command line is split.
    return desktopEntryStringValue(quoted);
}

QString systemdExecValue(const QString& programPath) {
    checkProgramPath(programPath);
    QString quoted = QStringLiteral("\"");
    // No second escape pass follows here, so a backslash ends up as two characters, not four.
    for (const QChar c : programPath) {
        if (c == u'"' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%' || c == u'$')
            quoted += c;
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

} // namespace orvo::platform
