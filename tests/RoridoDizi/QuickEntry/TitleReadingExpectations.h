/*
 * Compares what was read from an event title with expectations written as words and meanings. A
 * TitleCase pairs a title with its ExpectedReading; expectReading turns each stretch into a range
 * through rangeOf and checks the five kinds of finding separately. The small builders at the end
 * keep the tables of meanings short.
 */
#pragma once

#include "RoridoDizi/QuickEntry/EventTitleParsing.h"

#include "tests/RoridoDizi/QuickEntry/QuickEntryTestSupport.h"

#include <gtest/gtest.h>

#include <span>
#include <utility>
#include <vector>

namespace orvo::test {

// What a language reader should find in a title, each item written as the stretch it
// covers and its meaning, in the reader's order.
struct ExpectedReading {
    std::vector<std::pair<const char*, core::EventTitleDateMatch>> dates;
    std::vector<std::pair<const char*, core::EventTitleTimeMatch>> times;
    std::vector<std::pair<const char*, core::EventTitleRelativeStart>> starts;
    std::vector<std::pair<const char*, core::EventTitleDuration>> durations;
    // These carry no meaning beyond the stretch itself, so there is no value to pair with it.
    std::vector<const char*> allDay;
};

struct TitleCase {
    const char* title;
    ExpectedReading expected;
};

// Info is named by the caller and Value is deduced. They may be the same type, as for dates, or
// Info may wrap Value, as for durations.
template <typename Info, typename Value>
std::vector<core::EventTitleInstructions::Item<Info>>
itemsOf(const QString& title, const std::vector<std::pair<const char*, Value>>& expected) {
    std::vector<core::EventTitleInstructions::Item<Info>> items;
    // Keeps the order of the table, and a stretch that occurs twice in the title resolves to its
    // first occurrence.
    for (const auto& [stretch, value] : expected)
        items.push_back({rangeOf(title, QString::fromUtf8(stretch)), Info{value}});
    return items;
}

inline void expectReading(const core::EventTitleInstructions& found, const QString& title,
                          const ExpectedReading& expected) {
    using namespace core;
    // Converted because a QString cannot be streamed into a GoogleTest message.
    const std::string name = title.toStdString();
    EXPECT_EQ(found.dates, (itemsOf<EventTitleDateMatch>(title, expected.dates))) << name;
    EXPECT_EQ(found.times, (itemsOf<EventTitleTimeMatch>(title, expected.times))) << name;
    EXPECT_EQ(found.relativeStarts, (itemsOf<EventTitleRelativeStartMatch>(title, expected.starts)))
        << name;
    EXPECT_EQ(found.durations, (itemsOf<EventTitleDurationMatch>(title, expected.durations)))
        << name;
    std::vector<platform::TextRange> allDay;
    for (const char* stretch : expected.allDay)
        allDay.push_back(rangeOf(title, QString::fromUtf8(stretch)));
    EXPECT_EQ(found.allDayRanges, allDay) << name;
}

// Shorthands for the meanings in a table of cases.
inline core::EventTitleDateMatch days(std::int64_t offset) {
    return {.dayOffset = offset};
}
// Month comes first, whatever order the title uses: 30 June is on(6, 30).
inline core::EventTitleDateMatch on(int month, int day, std::optional<int> year = std::nullopt) {
    return {.numericDate = core::EventTitleNumericDate{month, day, year}};
}
inline core::EventTitleDateMatch weekday(int number, core::EventTitleWeekdayOccurrence occurrence) {
    return {.weekday = core::EventTitleWeekday{number, occurrence}};
}
// Leaves the end empty, which sets a single time apart from a range made by between.
inline core::EventTitleTimeMatch at(int hour, int minute = 0) {
    return {{hour, minute}, std::nullopt};
}
inline core::EventTitleTimeMatch between(core::EventTitleTime start, core::EventTitleTime end) {
    return {start, end};
}

} // namespace orvo::test
