#pragma once

#include "OrvoKit/Desktop/OrvoApplicationDirectory.h"
#include "OrvoKit/Family/OrvoFamilyApp.h"
#include "OrvoKit/Family/OrvoFamilySibling.h"

#include <functional>
#include <optional>
#include <vector>

namespace orvo::kit {

// The maker's products, in the order their icons stand in the family row.
class OrvoFamily {
public:
    OrvoFamily() = delete;

    // Every identifier is this prefix alone (the base product) or the prefix, a dot and
    // the product's id.
    static QString bundleIdPrefix() { return QStringLiteral("com.mavelin.orvo"); }

    static const std::vector<OrvoFamilyApp>& apps();
    static std::optional<OrvoFamilyApp> app(const std::optional<QString>& bundleID);

    using Locate = std::function<std::optional<OrvoDesktopEntry>(const QString& bundleID)>;
    // The other desktop products that `locate` finds, in table order.
    static std::vector<OrvoFamilySibling> siblings(const std::optional<QString>& ownBundleID,
                                                   const Locate& locate);
    static std::vector<OrvoFamilySibling>
    installedSiblings(const OrvoApplicationDirectory& applications);

    // The running application's identifier: the desktop entry it names itself by.
    static std::optional<QString> ownApplicationId();
};

} // namespace orvo::kit
