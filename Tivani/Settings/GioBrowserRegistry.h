#pragma once

#include "Tivani/Settings/BrowserRegistry.h"

#include <mutex>

namespace orvo::app {

// The browsers from the desktop's application records, read through GIO once and again
// only after the installed applications changed.
class GioBrowserRegistry final : public BrowserRegistry {
public:
    GioBrowserRegistry();
    ~GioBrowserRegistry() override;
    GioBrowserRegistry(const GioBrowserRegistry&) = delete;
    GioBrowserRegistry& operator=(const GioBrowserRegistry&) = delete;

    std::vector<InstalledBrowser> browsers() const override;
    std::optional<QString> defaultBrowserId() const override;

private:
    struct Monitor;
    Monitor* monitor_ = nullptr;
    mutable std::mutex mutex_;
    mutable std::optional<std::vector<InstalledBrowser>> cached_;
};

} // namespace orvo::app
