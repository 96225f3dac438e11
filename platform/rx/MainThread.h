#pragma once

#include <functional>

namespace orvo::platform::rx {

// The main thread is the thread of the Qt application object.
bool isMainThread();

// Queues the work on the main thread's event loop, behind everything already queued there;
// callable from any thread. Needs the application object; work queued after it is gone is
// dropped.
void postToMainThread(std::function<void()> work);

} // namespace orvo::platform::rx
