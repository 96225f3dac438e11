/*
 * Keeps one table of alert sounds and answers each conversion from it: by position when the sound
 * is known, by search when only its name is.
 */
#include "platform/sounds/SystemSound.h"

namespace orvo::platform {

namespace {

struct Names {
    SystemSound sound;
    const char* raw;
    const char* freedesktop;
};

// Each alert sound stands in for by the theme sound closest to it in character.
constexpr std::array<Names, 13> table{{
    {SystemSound::funk, "Funk", "dialog-warning"},
    {SystemSound::pop, "Pop", "message"},
    {SystemSound::submarine, "Submarine", "phone-incoming-call"},
    {SystemSound::hero, "Hero", "complete"},
    {SystemSound::basso, "Basso", "suspend-error"},
    {SystemSound::blow, "Blow", "trash-empty"},
    {SystemSound::bottle, "Bottle", "device-added"},
    {SystemSound::glass, "Glass", "bell"},
    {SystemSound::morse, "Morse", "phone-outgoing-busy"},
    {SystemSound::ping, "Ping", "message-new-instant"},
    {SystemSound::purr, "Purr", "service-login"},
    {SystemSound::sosumi, "Sosumi", "dialog-information"},
    {SystemSound::tink, "Tink", "audio-volume-change"},
}};

const Names& entry(SystemSound sound) {
    // The enum value is the row number, so the rows must keep the enum's order: ping is 9 and
    // finds the tenth row. A sound added to the enum needs its row at the same place.
    return table[std::size_t(sound)];
}

} // namespace

QString rawValue(SystemSound sound) {
    return QString::fromLatin1(entry(sound).raw);
}

std::optional<SystemSound> systemSoundFromRaw(const QString& raw) {
    // The comparison is case-sensitive: "Ping" is found, "ping" is not.
    for (const Names& names : table) {
        if (raw == QLatin1String(names.raw))
            return names.sound;
    }
    return std::nullopt;
}

QString caseName(SystemSound sound) {
    // Works as long as each enum case is its table name in lower case.
    return rawValue(sound).toLower();
}

QString freedesktopSoundId(SystemSound sound) {
    return QString::fromLatin1(entry(sound).freedesktop);
}

} // namespace orvo::platform
