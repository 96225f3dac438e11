#pragma once

#include "platform/rx/Completable.h"

#include <cstddef>
#include <memory>

namespace orvo::app {

// Holds the model of an event's menu while the command chosen in it runs. A menu is deleted
// on the turn after it closes, and with it the references its entries held to the model; yet
// the command it started (the deletion question, the store write, the failure alert) must come
// to its end, and the model's subscription to it must not be disposed on the way. So from the
// moment a command waits past its start until the turn after it has ended, the model is held
// here; what is still held when the application goes goes with the application.
// Main thread only.
class EventOptionsCommandKeeper {
public:
    EventOptionsCommandKeeper() = delete;

    // `command`, holding `owner` while it runs past its subscription. A command that ends within
    // its subscription holds nothing: whoever subscribed still holds the owner then.
    static platform::rx::Completable whileRunning(std::weak_ptr<void> owner,
                                                  platform::rx::Completable command);

    // How many owners are held now.
    static std::size_t heldCount();
};

} // namespace orvo::app
