/*
 * Hands out one process-wide scheduler, created thread-safely on the first call.
 */
#include "Tivani/Agenda/WorkerScheduler.h"

namespace orvo::app {

std::shared_ptr<WorkerScheduler> WorkerScheduler::instance() {
    static const auto scheduler = std::make_shared<WorkerScheduler>();
    return scheduler;
}

} // namespace orvo::app
