/*
 * Sorts the moods by two yes-or-no questions; a mood added to the enumeration would not loop but
 * would blink until it is listed here.
 */
#include "OrvoKit/Mascot/OrvitoMood.h"

namespace orvo::kit {

bool loops(OrvitoMood mood) {
    switch (mood) {
    case OrvitoMood::thinking:
    case OrvitoMood::working:
    case OrvitoMood::waiting:
    case OrvitoMood::music:
    case OrvitoMood::waving:
        return true;
    default:
        return false;
    }
}

bool blinks(OrvitoMood mood) {
    switch (mood) {
    // These four have smiling or closed eyes, which placeEyes() does not narrow.
    case OrvitoMood::done:
    case OrvitoMood::happy:
    case OrvitoMood::music:
    case OrvitoMood::sleeping:
        return false;
    default:
        return true;
    }
}

} // namespace orvo::kit
