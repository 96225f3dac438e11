#pragma once

#include <functional>

namespace orvo::kit {

// What the tail items of a status menu do. Without `checkForUpdates` that item is left
// out; without `quit` the quit item ends the application itself.
struct OrvoStatusMenuActions {
    std::function<void()> settings;
    std::function<void()> checkForUpdates;
    std::function<void()> about;
    std::function<void()> quit;
};

} // namespace orvo::kit
