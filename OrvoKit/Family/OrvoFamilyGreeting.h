#pragma once

#include <chrono>

namespace orvo::kit {

// The timing of the family's celebration.
class OrvoFamilyGreeting {
public:
    OrvoFamilyGreeting() = delete;

    static constexpr std::chrono::milliseconds duration{4000};
    // Added per icon position, so the greeting runs along the row.
    static constexpr std::chrono::milliseconds stagger{70};
};

} // namespace orvo::kit
