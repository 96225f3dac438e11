#pragma once

#include "OrvoKit/Desktop/OrvoDesktopEntry.h"

#include <QIcon>
#include <QString>

#include <optional>

namespace orvo::kit {

// Finds installed applications by their identifier and starts them.
class OrvoApplicationDirectory {
public:
    virtual ~OrvoApplicationDirectory() = default;

    virtual std::optional<OrvoDesktopEntry> locate(const QString& applicationId) const = 0;
    // The application's icon; a null icon when it has none.
    virtual QIcon icon(const OrvoDesktopEntry& entry) const = 0;
    // Starts the application; false when it could not be started.
    virtual bool open(const OrvoDesktopEntry& entry) = 0;
};

} // namespace orvo::kit
