/*
 * Hands each sound to a worker as a self-contained piece of work, which tries the player first and
 * falls back to a log line and the beep.
 */
#include "platform/sounds/SoundProvider.h"

#include "platform/sounds/CanberraSoundPlayer.h"

#include <QMetaObject>
#include <QCoreApplication>

#include <cstdio>

namespace orvo::platform {

SoundProvider::SoundProvider(std::unique_ptr<SoundPlayer> player, std::function<void()> beep,
                             Run run)
    : player_(player ? std::move(player) : std::make_unique<CanberraSoundPlayer>()),
      beep_(std::move(beep)), run_(std::move(run)) {
    // One thread: the sound context is opened and used there only.
    worker_.setMaxThreadCount(1);
    // The thread never expires when idle, so every sound meets the same thread.
    worker_.setExpiryTimeout(-1);
    if (!run_) {
        run_ = [this](std::function<void()> work) { worker_.start(std::move(work)); };
    }
}

SoundProvider::~SoundProvider() {
    // Queued sounds finish before the members go away.
    worker_.waitForDone();
}

void SoundProvider::play(SystemSound sound) {
    // The work holds its own copies and not the provider, since a caller's own run function may
    // execute it later.
    auto player = player_;
    auto beep = beep_;
    run_([player, beep, sound] {
        if (player->play(freedesktopSoundId(sound)))
            return;
        const QByteArray line =
            QStringLiteral("Could not find %1 sound\n").arg(caseName(sound)).toUtf8();
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
        std::fflush(stdout);
        if (!beep)
            return;
        // The beep is queued to the application's thread; with no application object it runs right
        // here.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, beep, Qt::QueuedConnection);
        else
            beep();
    });
}

} // namespace orvo::platform
