#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orvo::platform {

// The named alert sounds the application can play.
enum class SystemSound {
    funk,
    pop,
    submarine,
    hero,
    basso,
    blow,
    bottle,
    glass,
    morse,
    ping,
    purr,
    sosumi,
    tink
};

inline constexpr std::array kAllSystemSounds{
    SystemSound::funk,  SystemSound::pop,  SystemSound::submarine, SystemSound::hero,
    SystemSound::basso, SystemSound::blow, SystemSound::bottle,    SystemSound::glass,
    SystemSound::morse, SystemSound::ping, SystemSound::purr,      SystemSound::sosumi,
    SystemSound::tink};

// The sound's name ("Ping").
QString rawValue(SystemSound sound);
// Exactly one of the thirteen names; anything else names no sound.
std::optional<SystemSound> systemSoundFromRaw(const QString& raw);
// The case's own name ("ping"), for the log.
QString caseName(SystemSound sound);
// The freedesktop sound theme's event id that stands for it ("message-new-instant").
QString freedesktopSoundId(SystemSound sound);

} // namespace orvo::platform
