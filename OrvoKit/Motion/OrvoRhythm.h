#pragma once

#include "OrvoKit/Foundation/RawValue.h"
#include "OrvoKit/Motion/OrvoSpring.h"

#include <QString>

#include <optional>

namespace orvo::kit {

// The motion character of a product of the family.
enum class OrvoRhythm { elastic, decisive, serene, crisp };

template <> struct RawValueTable<OrvoRhythm> {
    static constexpr std::array entries{
        RawEntry<OrvoRhythm>{OrvoRhythm::elastic, u"elastic"},
        RawEntry<OrvoRhythm>{OrvoRhythm::decisive, u"decisive"},
        RawEntry<OrvoRhythm>{OrvoRhythm::serene, u"serene"},
        RawEntry<OrvoRhythm>{OrvoRhythm::crisp, u"crisp"},
    };
};

struct OrvoRhythmSpring {
    double response;
    double damping;

    friend bool operator==(const OrvoRhythmSpring&, const OrvoRhythmSpring&) = default;
};

OrvoRhythmSpring springOf(OrvoRhythm rhythm);
// Entering moves with the rhythm's own damping.
OrvoSpring enterAnimation(OrvoRhythm rhythm);
// Leaving always settles without overshoot.
OrvoSpring exitAnimation(OrvoRhythm rhythm);

class OrvoRhythmChoice {
public:
    OrvoRhythmChoice() = delete;

    // The rhythm of the running application: its own row of the family, else crisp.
    static OrvoRhythm current();
    static OrvoRhythm forApplication(const std::optional<QString>& applicationId);
};

} // namespace orvo::kit
