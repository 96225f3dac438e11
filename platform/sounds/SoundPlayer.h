#pragma once

#include <QString>

namespace orvo::platform {

// The desktop's sound server, playing a sound theme's event sound by its id.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // False when the theme has no such sound or no sound server answers. May block briefly;
    // called on one worker thread only.
    virtual bool play(const QString& eventId) = 0;
};

} // namespace orvo::platform
