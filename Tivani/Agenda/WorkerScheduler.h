#pragma once

#include "platform/rx/ThreadPoolScheduler.h"

#include <memory>

namespace orvo::app {

// Runs each action on Qt's global thread pool; disposing before it started means it never
// runs. For work that must not hold up the main thread, such as preparing a load's events.
class WorkerScheduler final : public platform::rx::ThreadPoolScheduler {
public:
    static std::shared_ptr<WorkerScheduler> instance();
};

} // namespace orvo::app
