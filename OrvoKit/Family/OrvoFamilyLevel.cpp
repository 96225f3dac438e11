/*
 * Turns the number of installed siblings into a level, and the level into the mascot's mood, glow
 * and hat, with the bound for the top level taken from the product table.
 */
#include "OrvoKit/Family/OrvoFamilyLevel.h"

#include "OrvoKit/Family/OrvoFamily.h"

#include <algorithm>

namespace orvo::kit {

int OrvoFamilyLevels::macSiblingsMax() {
    const auto& apps = OrvoFamily::apps();
    const auto desktopApps = std::count_if(apps.begin(), apps.end(), [](const OrvoFamilyApp& app) {
        return app.runsOn(OrvoFamilyPlatform::mac);
    });
    // The running product is itself counted, hence the minus one: six of the seven table entries
    // run on mac, so the maximum is 5.
    return static_cast<int>(desktopApps) - 1;
}

OrvoFamilyLevel OrvoFamilyLevels::fromSiblings(int installedSiblings) {
    if (installedSiblings <= 0)
        return OrvoFamilyLevel::alone;
    // Tested before the maximum, so 1 and 2 stay together however short the table is. With a
    // maximum of 5, 3 and 4 glow and 5 is complete.
    if (installedSiblings <= 2)
        return OrvoFamilyLevel::together;
    if (installedSiblings >= macSiblingsMax())
        return OrvoFamilyLevel::complete;
    return OrvoFamilyLevel::glowing;
}

OrvitoMood moodOf(OrvoFamilyLevel level) {
    switch (level) {
    case OrvoFamilyLevel::alone:
        return OrvitoMood::idle;
    case OrvoFamilyLevel::together:
    case OrvoFamilyLevel::glowing:
        return OrvitoMood::happy;
    case OrvoFamilyLevel::complete:
        return OrvitoMood::done;
    }
    return OrvitoMood::idle;
}

bool hasGlow(OrvoFamilyLevel level) {
    return level == OrvoFamilyLevel::glowing || level == OrvoFamilyLevel::complete;
}

bool hasHat(OrvoFamilyLevel level) {
    return level == OrvoFamilyLevel::complete;
}

} // namespace orvo::kit
