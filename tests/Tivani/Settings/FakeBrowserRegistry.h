/*
 * Answers browser queries from two public fields: a test fills them, and each override returns a
 * copy of what its field holds at that moment.
 */
#pragma once

#include "Tivani/Settings/BrowserRegistry.h"

namespace orvo::test {

// Browsers as the test scripts them.
class FakeBrowserRegistry final : public app::BrowserRegistry {
public:
    std::vector<app::InstalledBrowser> installed;
    std::optional<QString> defaultId;
    std::vector<app::InstalledBrowser> browsers() const override { return installed; }
    std::optional<QString> defaultBrowserId() const override { return defaultId; }
};

} // namespace orvo::test
