#include "platform/async/Wakeup.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/RunAfterCurrentWork.h"

#include <utility>

namespace orvo::platform {

void Wakeup::wakeState(const std::shared_ptr<State>& state) {
    assertMainThread();
    if (state->woken)
        return;
    state->woken = true;
    // The resumed coroutine may end and free the state; nothing here touches it afterwards.
    if (auto waiting = std::exchange(state->waiting, {}))
        waiting.resume();
}

void Wakeup::Remote::wake() const {
    if (auto state = state_.lock())
        wakeState(state);
}

void Wakeup::Remote::wakeLater() const {
    runAfterCurrentWork([remote = *this] { remote.wake(); });
}

} // namespace orvo::platform
