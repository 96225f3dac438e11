#pragma once

#include <QStringList>
#include <QString>
#include <QUrl>

#include <optional>

#include <vector>

namespace orvo::app {

// What the command line of `orvo-calendar` asks for: whether the session started it at
// login ("--login", written by the autostart entry and the launcher), and the links it was
// given (the desktop passes a clicked link as an argument), and a named action ("--action
// openAgendaWindow", for the desktop's own shortcut settings). Other options are ignored; an
// argument that is not an acceptable link or action name is dropped and counted.
struct LaunchArguments {
    static constexpr const char* loginOption = "--login";
    static constexpr const char* actionOption = "--action";
    // Action names are short identifiers of letters.
    static constexpr qsizetype maximumActionNameLength = 64;

    bool launchedAtLogin = false;
    std::vector<QUrl> links;
    std::optional<QString> action;
    int droppedArguments = 0;

    // `arguments` without the program's own name.
    static LaunchArguments parse(const QStringList& arguments);
    // The same arguments, for another copy of the application.
    QStringList linkTexts() const;
    // Whether a later start hands the running copy nothing but the wish to be shown again: a
    // start whose every argument was dropped asked for something else, and does nothing.
    bool asksToReopen() const { return links.empty() && !action && droppedArguments == 0; }

    friend bool operator==(const LaunchArguments&, const LaunchArguments&) = default;
};

} // namespace orvo::app
