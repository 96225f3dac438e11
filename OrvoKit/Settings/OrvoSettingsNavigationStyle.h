#pragma once

namespace orvo::kit {

// Advice for a settings window: toolbar tabs while they fit, a sidebar beyond that or when
// pages lead to sub-pages. The kit's own window always shows tabs.
enum class OrvoSettingsNavigationStyle { toolbarTabs, sidebar };

class OrvoSettingsNavigation {
public:
    OrvoSettingsNavigation() = delete;

    static constexpr int maxToolbarTabs = 7;
    static OrvoSettingsNavigationStyle recommended(int pageCount, bool hasDrillDown);
};

} // namespace orvo::kit
