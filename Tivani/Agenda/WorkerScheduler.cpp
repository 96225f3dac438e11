#include "Tivani/Agenda/WorkerScheduler.h"

#include <QThreadPool>

#include <atomic>

namespace orvo::app {

std::shared_ptr<WorkerScheduler> WorkerScheduler::instance() {
    static const auto scheduler = std::make_shared<WorkerScheduler>();
    return scheduler;
}

platform::rx::Disposable WorkerScheduler::schedule(platform::rx::Action action) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QThreadPool::globalInstance()->start([cancelled, action = std::move(action)] {
        if (!cancelled->load())
            action();
    });
    return platform::rx::Disposables::create([cancelled] { cancelled->store(true); });
}

} // namespace orvo::app
