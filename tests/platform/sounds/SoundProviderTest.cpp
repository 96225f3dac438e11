/*
 * Checks that system sound names survive the trip to text and back. It also checks that a provider
 * beeps when its player does not know a sound. FakePlayer records the ids asked of it and answers
 * from a fixed list, while atOnce runs the work inline, so no thread has to be waited for.
 */
#include "platform/sounds/SoundProvider.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

using namespace orvo::platform;

namespace {

class FakePlayer final : public SoundPlayer {
public:
    explicit FakePlayer(QStringList known, QStringList* played) : known_(known), played_(played) {}
    bool play(const QString& eventId) override {
        played_->append(eventId);
        return known_.contains(eventId);
    }

private:
    QStringList known_;
    // Owned by the test, so the ids can still be read once the player has moved into the provider.
    QStringList* played_;
};

// The provider's work, run at once on the calling thread.
SoundProvider::Run atOnce() {
    return [](std::function<void()> work) { work(); };
}

TEST(SystemSound, NamesRoundTripExactlyAndPingIsTheInstantMessageSound) {
    for (const auto sound : kAllSystemSounds)
        EXPECT_EQ(systemSoundFromRaw(rawValue(sound)), sound);
    // Matching is case-sensitive: "ping" is no name, although "Ping" is.
    EXPECT_EQ(systemSoundFromRaw(QStringLiteral("ping")), std::nullopt);
    EXPECT_EQ(rawValue(SystemSound::ping), QStringLiteral("Ping"));
    EXPECT_EQ(freedesktopSoundId(SystemSound::ping), QStringLiteral("message-new-instant"));
}

TEST(SoundProvider, PlaysTheThemeSoundAndBeepsWhenItIsMissing) {
    QStringList played;
    int beeps = 0;
    SoundProvider provider(
        std::make_unique<FakePlayer>(QStringList{QStringLiteral("message-new-instant")}, &played),
        [&] { ++beeps; }, atOnce());

    provider.play(SystemSound::ping);
    EXPECT_EQ(played, QStringList{QStringLiteral("message-new-instant")});
    EXPECT_EQ(beeps, 0);

    // Capturing starts after the first play, so the text holds only what the missing sound
    // printed.
    testing::internal::CaptureStdout();
    provider.play(SystemSound::glass);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Could not find glass sound\n");
    // The bell rings on the main thread.
    QCoreApplication::processEvents();
    EXPECT_EQ(beeps, 1);
}

} // namespace
