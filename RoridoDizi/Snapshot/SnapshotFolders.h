#pragma once

#include <QString>

#include <optional>

namespace orvo::core {

// Where the snapshot files live: the folders the application and the widget program share.
class SnapshotFolders {
public:
    SnapshotFolders() = delete;

    // $XDG_DATA_HOME, or ~/.local/share when it is unset; none when neither is known.
    static std::optional<QString> dataHome();
    // $XDG_DATA_HOME/<group>: the group container. None for a group identifier that is not
    // one plain folder name, so that no identifier can point elsewhere.
    static std::optional<QString> groupContainer(const QString& group);
};

} // namespace orvo::core
