/*
 * Picks a sidebar for eight or more pages or any drill-down, and toolbar tabs for up to seven
 * otherwise.
 */
#include "OrvoKit/Settings/OrvoSettingsNavigationStyle.h"

namespace orvo::kit {

OrvoSettingsNavigationStyle OrvoSettingsNavigation::recommended(int pageCount, bool hasDrillDown) {
    if (pageCount > maxToolbarTabs || hasDrillDown)
        return OrvoSettingsNavigationStyle::sidebar;
    return OrvoSettingsNavigationStyle::toolbarTabs;
}

} // namespace orvo::kit
