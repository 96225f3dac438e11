#pragma once

#include "Tivani/Services/LaunchService.h"
#include "platform/launch/AutostartEntry.h"

namespace orvo::app {

// The application as a login item: the desktop session's autostart entry.
class AutostartLoginItem final : public LaunchService {
public:
    explicit AutostartLoginItem(platform::AutostartEntry entry);

    bool isEnabled() const override;
    void registerService() override;
    void unregisterService() override;
    QCoro::Task<void> unregisterAsync() override;

private:
    platform::AutostartEntry entry_;
};

} // namespace orvo::app
