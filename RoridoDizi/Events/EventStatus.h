#pragma once

namespace orvo::core {

// A participant's answer to an invitation.
enum class EventStatus { accepted, maybe, pending, declined, unknown };

// Lists sort by answer: accepted, maybe, declined, pending, unknown. Declined comes before
// pending, unlike the order of the cases.
constexpr int rank(EventStatus status) {
    switch (status) {
    case EventStatus::accepted:
        return 1;
    case EventStatus::maybe:
        return 2;
    case EventStatus::declined:
        return 3;
    case EventStatus::pending:
        return 4;
    case EventStatus::unknown:
        break;
    }
    return 5;
}

constexpr bool operator<(EventStatus a, EventStatus b) {
    return rank(a) < rank(b);
}
constexpr bool operator>(EventStatus a, EventStatus b) {
    return rank(a) > rank(b);
}
constexpr bool operator<=(EventStatus a, EventStatus b) {
    return rank(a) <= rank(b);
}
constexpr bool operator>=(EventStatus a, EventStatus b) {
    return rank(a) >= rank(b);
}

} // namespace orvo::core
