#pragma once

#include <array>
#include <optional>
#include <utility>

namespace orvo::platform {

// How much of a date or a time a formatter writes. The raw values are the ones settings
// store (the status item's date style).
enum class DateStyle { none, short_, medium, long_, full };

inline constexpr std::array<std::pair<DateStyle, int>, 5> kDateStyleRawValues{{
    {DateStyle::none, 0},
    {DateStyle::short_, 1},
    {DateStyle::medium, 2},
    {DateStyle::long_, 3},
    {DateStyle::full, 4},
}};

constexpr int rawValue(DateStyle style) {
    for (const auto& [candidate, raw] : kDateStyleRawValues) {
        if (candidate == style)
            return raw;
    }
    return 0;
}

constexpr std::optional<DateStyle> dateStyleFromRaw(int raw) {
    for (const auto& [style, candidate] : kDateStyleRawValues) {
        if (candidate == raw)
            return style;
    }
    return std::nullopt;
}

// Where a formatted text stands, which decides its capitalisation in some languages
// ("março" inside a sentence, "Março" at its start or alone).
enum class FormattingContext {
    unknown,
    standalone,
    listItem,
    beginningOfSentence,
    middleOfSentence
};

} // namespace orvo::platform
