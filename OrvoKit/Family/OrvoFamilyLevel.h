#pragma once

#include "OrvoKit/Mascot/OrvitoMood.h"

namespace orvo::kit {

// How much of the family is installed, and how the mascot dresses for it.
enum class OrvoFamilyLevel { alone, together, glowing, complete };

class OrvoFamilyLevels {
public:
    OrvoFamilyLevels() = delete;

    // The desktop products other than this one: everything the row could ever show.
    static int macSiblingsMax();
    static OrvoFamilyLevel fromSiblings(int installedSiblings);
};

OrvitoMood moodOf(OrvoFamilyLevel level);
bool hasGlow(OrvoFamilyLevel level);
bool hasHat(OrvoFamilyLevel level);

} // namespace orvo::kit
