/*
 * Builds the text of a desktop entry, puts it on disk for the session to start at login, and
 * judges an existing entry by parsing it again. install() takes the text from contents() and hands
 * it to the startupfiles helpers; isEnabled() reads the same path back. Nothing about the entry is
 * cached, so an answer reflects the file as it is on disk at that moment.
 */
#include "platform/launch/AutostartEntry.h"

#include "platform/launch/ExecQuoting.h"
#include "platform/launch/LaunchRegistrationError.h"
#include "platform/launch/StartupFiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QList>

namespace orvo::platform {
namespace {

// What a session reads to decide whether to start the entry. The desktop's own start-up
// settings switch an entry off by writing one of these keys into the user's copy.
bool startsAtLogin(const QByteArray& contents) {
    bool inMainGroup = false;
    bool seenMainGroup = false;
    bool enabled = true;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            seenMainGroup = seenMainGroup || inMainGroup;
            continue;
        }
        // Under another group, such as "[Desktop Action new]", Hidden=true says nothing about
        // login.
        if (!inMainGroup)
            continue;
        // No '=' gives -1 and an empty key gives 0; both are skipped. A comment such as
        // "#Hidden=true" gets through, but its key "#Hidden" matches neither name below.
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "Hidden" && value == "true")
            enabled = false;
        else if (key == "X-GNOME-Autostart-enabled" && value == "false")
            enabled = false;
    }
    // An empty file, or one without the main group, counts as off.
    return seenMainGroup && enabled;
}

// "--login": letters and dashes only, so that it needs no quoting on the Exec line.
bool isPlainOption(const QString& argument) {
    static const QRegularExpression plain(QStringLiteral("^--?[a-z][a-z-]*$"));
    return plain.match(argument).hasMatch();
}

} // namespace

AutostartEntry::AutostartEntry(QString configHome, Program program)
    : configHome_(std::move(configHome)), program_(std::move(program)) {}

QString AutostartEntry::filePath() const {
    return configHome_ + QStringLiteral("/autostart/") + program_.desktopId +
           QStringLiteral(".desktop");
}

bool AutostartEntry::isEnabled() const {
    const auto contents = startupfiles::readSmallFile(filePath(), maxFileSize);
    return contents && startsAtLogin(*contents);
}

QByteArray AutostartEntry::contents() const {
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + desktopEntryStringValue(program_.name) + u'\n';
    text += QStringLiteral("Exec=") + desktopEntryExecValue(program_.path);
    // An argument of another form is left out without an error: "--login" is kept, "--port=80" is
    // not.
    for (const QString& argument : program_.arguments)
        if (isPlainOption(argument))
            text += u' ' + argument;
    text += u'\n';
    text += QStringLiteral("Icon=") + desktopEntryStringValue(program_.iconName) + u'\n';
    // Installing over a copy that was switched off replaces it whole, so this turns the entry on
    // again.
    text += QStringLiteral("Terminal=false\nX-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

void AutostartEntry::install() const {
    // Built before anything touches the disk, because it throws for a path the Exec line cannot
    // carry.
    const QByteArray text = contents();
    const QFileInfo program(program_.path);
    if (!program.isFile() || !program.isExecutable()) {
        throw LaunchRegistrationError(LaunchRegistrationError::Kind::missingProgram,
                                      QStringLiteral("no program at ") + program_.path);
    }
    startupfiles::makeFolder(configHome_ + QStringLiteral("/autostart"));
    startupfiles::writeAtomically(filePath(), text);
}

void AutostartEntry::remove() const {
    startupfiles::removeIfPresent(filePath());
}

} // namespace orvo::platform
