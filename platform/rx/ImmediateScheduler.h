#pragma once

#include "platform/rx/Scheduler.h"

#include <memory>

namespace orvo::platform::rx {

// Runs every action at once, inside schedule().
class ImmediateScheduler final : public ImmediateScheduling {
public:
    static std::shared_ptr<ImmediateScheduler> instance();

    Disposable schedule(Action action) override;
};

} // namespace orvo::platform::rx
