#pragma once

#include "OrvoKit/Foundation/RawValue.h"

namespace orvo::kit {

// The mascot's eleven moods.
enum class OrvitoMood {
    idle,
    thinking,
    working,
    waiting,
    done,
    happy,
    surprised,
    music,
    looking,
    sleeping,
    waving
};

template <> struct RawValueTable<OrvitoMood> {
    using M = OrvitoMood;
    static constexpr std::array entries{
        RawEntry<M>{M::idle, u"idle"},           RawEntry<M>{M::thinking, u"thinking"},
        RawEntry<M>{M::working, u"working"},     RawEntry<M>{M::waiting, u"waiting"},
        RawEntry<M>{M::done, u"done"},           RawEntry<M>{M::happy, u"happy"},
        RawEntry<M>{M::surprised, u"surprised"}, RawEntry<M>{M::music, u"music"},
        RawEntry<M>{M::looking, u"looking"},     RawEntry<M>{M::sleeping, u"sleeping"},
        RawEntry<M>{M::waving, u"waving"},
    };
};

// The moods that swing back and forth for as long as they are shown.
bool loops(OrvitoMood mood);
// The moods whose eyes close now and then.
bool blinks(OrvitoMood mood);

} // namespace orvo::kit
