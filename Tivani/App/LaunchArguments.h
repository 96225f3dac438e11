#pragma once

#include <QStringList>
#include <QUrl>

#include <vector>

namespace orvo::app {

// What the command line of `orvo-calendar` asks for: whether the session started it at
// login ("--login", written by the autostart entry and the launcher), and the links it was
// given (the desktop passes a clicked link as an argument). Other options are ignored; an
// argument that is not an acceptable link is dropped and counted.
struct LaunchArguments {
    static constexpr const char* loginOption = "--login";

    bool launchedAtLogin = false;
    std::vector<QUrl> links;
    int droppedArguments = 0;

    // `arguments` without the program's own name.
    static LaunchArguments parse(const QStringList& arguments);
    // The same arguments, for another copy of the application.
    QStringList linkTexts() const;

    friend bool operator==(const LaunchArguments&, const LaunchArguments&) = default;
};

} // namespace orvo::app
