#pragma once

#include "platform/sounds/SystemSound.h"

namespace orvo::platform {

// Plays one of the named alert sounds. Returns at once; the sound plays in the background.
class SoundProviding {
public:
    virtual ~SoundProviding() = default;
    virtual void play(SystemSound sound) = 0;
};

} // namespace orvo::platform
