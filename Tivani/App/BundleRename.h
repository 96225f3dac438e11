#pragma once

#include "Tivani/Preferences/LocalStorage.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvo::app {

class LaunchServiceProviding;

// A copy of the application from before its program was renamed, installed for the user
// alone, may hide this one: a desktop entry of the application's id in the user's own
// applications folder that starts the program by its old name. Once per build, when that copy
// is not newer and not running, its entry goes to the trash (the program itself is never
// touched), the move is written to the log, and an enabled login start is registered again,
// so that it starts this copy. What the entry says decides whether it is such a copy: an entry
// that starts this program's name from anywhere else is another install of this very
// application (the one `cmake --install` wrote, while a build runs) and is never touched.
class BundleRename {
public:
    BundleRename() = delete;

    // The file name of the program before the rename.
    static inline const QString olderProgramName = QStringLiteral("orvo-rovore");

    static inline const QString trashTriedVersionKey =
        QStringLiteral("orvo.bundleRename.trashTriedVersion");
    static inline const QString loginItemKey = QStringLiteral("orvo.bundleRename.loginItem");

    // What the older copy's entry says.
    struct EntryInfo {
        std::optional<QString> build;
        // The program its Exec line starts (the first word, unquoted).
        std::optional<QString> program;

        friend bool operator==(const EntryInfo&, const EntryInfo&) = default;
    };

    struct Environment {
        // The running program and its build number.
        QString program;
        std::optional<QString> build;
        LocalStorage* defaults = nullptr;
        // "$XDG_DATA_HOME/applications/<id>.desktop".
        QString userEntryPath;
        // None when there is no such file.
        std::function<std::optional<EntryInfo>(const QString& path)> entry;
        std::function<bool(const QString& path)> trash;
        LaunchServiceProviding* launchServices = nullptr;
        // The program as the entry names it: a path, or a bare name matched by file name.
        std::function<bool(const QString& program)> isRunning;

        static Environment live(LaunchServiceProviding& launchServices, LocalStorage& defaults);
    };

    enum class Outcome { trashed, trashFailed, nothingDone };

    static Outcome runIfNeeded(const Environment& environment);
    // Digit runs compare as numbers ("9" before "10"); false when either is absent or empty.
    static bool isOlderOrSame(const std::optional<QString>& build,
                              const std::optional<QString>& than);
    static void completeIfNeeded(LocalStorage& defaults, LaunchServiceProviding& launchServices);

    // What a desktop entry says, read from its text.
    static EntryInfo readEntry(const QByteArray& text);
};

} // namespace orvo::app
