#pragma once

#include "OrvoKit/Desktop/OrvoApplicationDirectory.h"

namespace orvo::kit {

// The installed desktop entries under the XDG data folders ("applications/<id>.desktop"),
// started through the desktop's own launcher: the entry's D-Bus activation when it offers
// one, else "gio launch". No shell ever sees the entry.
class OrvoDesktopApplicationDirectory final : public OrvoApplicationDirectory {
public:
    std::optional<OrvoDesktopEntry> locate(const QString& applicationId) const override;
    QIcon icon(const OrvoDesktopEntry& entry) const override;
    bool open(const OrvoDesktopEntry& entry) override;

    // "com.mavelin.orvo.agenda" → "/com/mavelin/orvo/agenda", as the freedesktop
    // application interface names the object of an activatable entry.
    static QString objectPath(const QString& desktopId);
    static bool isValidApplicationId(const QString& applicationId);
};

} // namespace orvo::kit
