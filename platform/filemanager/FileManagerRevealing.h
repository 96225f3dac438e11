#pragma once

#include <QString>

namespace orvo::platform {

// Shows a file selected in the user's file manager.
class FileManagerRevealing {
public:
    virtual ~FileManagerRevealing() = default;
    // Asks and returns at once; a missing file manager is only logged.
    virtual void showItem(const QString& path) = 0;
};

} // namespace orvo::platform
