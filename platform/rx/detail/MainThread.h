#pragma once

#include <functional>

namespace orvo::platform::rx::detail {

// The main-thread services of platform/async, behind a light header so that stream headers
// do not pull in the coroutine library.
bool onMainThread();
// Queues the work behind everything already queued on the main thread; never runs it inside
// the call. Callable from any thread.
void postToMainThread(std::function<void()> work);

} // namespace orvo::platform::rx::detail
