#pragma once

#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeEmptyReason.h"
#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeSuggestion.h"

#include <optional>
#include <variant>
#include <vector>

namespace orvo::core {

// The answer of a meeting-time search: the suggestions, earliest first and never an empty
// list, or why there are none.
class MeetingTimeResult {
public:
    using Suggestions = std::vector<MeetingTimeSuggestion>;

    static MeetingTimeResult suggestions(Suggestions suggestions) {
        return MeetingTimeResult(std::move(suggestions));
    }
    static MeetingTimeResult empty(MeetingTimeEmptyReason reason) {
        return MeetingTimeResult(reason);
    }

    // Null when the result is empty.
    const Suggestions* suggestionList() const { return std::get_if<Suggestions>(&value_); }
    // None when there are suggestions.
    std::optional<MeetingTimeEmptyReason> emptyReason() const {
        const auto* reason = std::get_if<MeetingTimeEmptyReason>(&value_);
        return reason ? std::optional(*reason) : std::nullopt;
    }

    friend bool operator==(const MeetingTimeResult&, const MeetingTimeResult&) = default;

private:
    explicit MeetingTimeResult(std::variant<Suggestions, MeetingTimeEmptyReason> value)
        : value_(std::move(value)) {}

    std::variant<Suggestions, MeetingTimeEmptyReason> value_;
};

} // namespace orvo::core
