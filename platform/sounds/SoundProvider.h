#pragma once

#include "platform/sounds/SoundPlayer.h"
#include "platform/sounds/SoundProviding.h"

#include <QThreadPool>

#include <functional>
#include <memory>

namespace orvo::platform {

// Plays the named sounds on one worker thread, through the freedesktop sound theme. A sound
// the theme lacks, or a missing sound server, is logged and answered with the beep.
class SoundProvider final : public SoundProviding {
public:
    using Run = std::function<void(std::function<void()>)>;

    // `beep` sounds the desktop's bell where it has one; `run` hands work to the player's
    // thread (the provider's own worker when none is given).
    explicit SoundProvider(std::unique_ptr<SoundPlayer> player = nullptr,
                           std::function<void()> beep = {}, Run run = {});
    ~SoundProvider() override;
    SoundProvider(const SoundProvider&) = delete;
    SoundProvider& operator=(const SoundProvider&) = delete;

    void play(SystemSound sound) override;

private:
    std::shared_ptr<SoundPlayer> player_;
    std::function<void()> beep_;
    Run run_;
    QThreadPool worker_;
};

} // namespace orvo::platform
