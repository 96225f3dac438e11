#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvo::app {

// The desktop's record of which application handles what (mimeapps.list and the installed
// desktop entries), read through GIO. Applications are named by their desktop-entry id
// ("org.example.Browser.desktop") and started by it, never through a shell.
class GioApplications {
public:
    GioApplications() = delete;

    static QString schemeHandlerType(const QString& scheme) {
        return QStringLiteral("x-scheme-handler/") + scheme;
    }
    static std::optional<QString> defaultForScheme(const QString& scheme);
    static std::optional<QString> defaultForType(const QString& contentType);
    static QStringList allForType(const QString& contentType);
    // Whether the application's entry asks for a terminal to run in (a text editor, say).
    static bool runsInTerminal(const QString& desktopId);
    // Starts the application with the one address; false when it could not be started.
    static bool launch(const QString& desktopId, const QUrl& url);
    // Starts the application with nothing to open; false when it could not be started.
    static bool launch(const QString& desktopId);
    // Hands the link, as written, to the default application of its scheme.
    static bool launchDefault(const QString& link);
};

} // namespace orvo::app
