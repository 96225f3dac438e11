#pragma once

#include "platform/rx/Scheduler.h"

#include <memory>

namespace orvo::app {

// Runs each action on Qt's global thread pool; disposing before it started means it never
// runs. For work that must not hold up the main thread, such as preparing a load's events.
class WorkerScheduler final : public platform::rx::ImmediateScheduling {
public:
    static std::shared_ptr<WorkerScheduler> instance();
    platform::rx::Disposable schedule(platform::rx::Action action) override;
};

} // namespace orvo::app
