#pragma once

#include "platform/sounds/SoundPlayer.h"

#include <memory>

namespace orvo::platform {

// Event sounds through libcanberra: one context, opened on the first sound.
class CanberraSoundPlayer final : public SoundPlayer {
public:
    CanberraSoundPlayer();
    ~CanberraSoundPlayer() override;

    bool play(const QString& eventId) override;

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

} // namespace orvo::platform
