/*
 * Checks how the events of one day are laid out side by side in a time grid. Blocks that overlap,
 * directly or through a chain, form a group and share its number of columns, and minutes count
 * from the day's first instant. The helpers turn short tables of clock times into events and
 * reduce the result to what a test compares. The second half sets a maximum number of columns,
 * beyond which blocks are hidden behind one marker for their group.
 */
#include "RoridoDizi/Layout/TimeGridLayout.h"

#include "tests/RoridoDizi/Layout/LayoutTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::test::event;
using orvo::test::gregorian;
using orvo::test::wallTime;

namespace {

const auto utcCalendar = gregorian("UTC");

struct Block {
    const char* title;
    // Clock times on the day under test; a negative hour reaches into the day before, so -2 is
    // 22:00 the previous evening.
    int startHour, startMinute, endHour, endMinute;
    // Moves the end alone to a later day: 0:00 with an offset of 1 is the next midnight.
    int endDayOffset = 0;
};

struct Placed {
    const char* title;
    std::int64_t startMinute, endMinute, column, columns;
    // The default comparison compares the title as a pointer, not as text, so both sides of a
    // table must leave it null.
    friend bool operator==(const Placed&, const Placed&) = default;
};

// Lays out the blocks on the given day and keeps just the minutes and columns, in the order the
// layout returns them.
std::vector<Placed> place(const std::vector<Block>& blocks, const orvo::platform::Calendar& calendar = utcCalendar,
                          int year = 2026, int month = 12, int day = 16) {
    const auto dayStart = wallTime(calendar, year, month, day);
    std::vector<EventModel> events;
    for (const auto& block : blocks)
        events.push_back(event(QString::fromLatin1(block.title),
                               wallTime(calendar, year, month, day, block.startHour, block.startMinute),
                               wallTime(calendar, year, month, day + block.endDayOffset, block.endHour, block.endMinute)));
    std::vector<Placed> placed;
    for (const auto& layout : EventColumnLayout::layout(events, dayStart, calendar))
        placed.push_back({nullptr, layout.startMinute, layout.endMinute, layout.column, layout.columns});
    // Titles are compared apart, as Placed holds a raw pointer for readability of the table.
    return placed;
}

// The counterpart of place for titles: the same layout, reduced to the order in which events come
// out.
std::vector<QString> order(const std::vector<Block>& blocks) {
    const auto dayStart = wallTime(utcCalendar, 2026, 12, 16);
    std::vector<EventModel> events;
    for (const auto& block : blocks)
        events.push_back(event(QString::fromLatin1(block.title), wallTime(utcCalendar, 2026, 12, 16, block.startHour, block.startMinute),
                               wallTime(utcCalendar, 2026, 12, 16 + block.endDayOffset, block.endHour, block.endMinute)));
    std::vector<QString> titles;
    for (const auto& layout : EventColumnLayout::layout(events, dayStart, utcCalendar))
        titles.push_back(layout.event.title);
    return titles;
}

TEST(TimeGridLayout, PlacesAndSharesColumns) {
    struct Case {
        const char* what;
        std::vector<Block> blocks;
        // Minutes are counted from midnight, so 9:00 is 540. In the reuse case, a (540 to 720)
        // takes column 0 and b (540 to 600) column 1; c starts at 600, just as b ends, and takes
        // column 1 again. In the chain, a and c never meet, but b overlaps both, so the three
        // share two columns and c returns to column 0. The block at 23:50 has ten minutes left in
        // the day and gets no more, as 1440 is the limit.
        std::vector<Placed> expected;
    } cases[] = {
        {"empty day", {}, {}},
        {"one hour", {{"a", 9, 0, 10, 0}}, {{nullptr, 540, 600, 0, 1}}},
        {"overlapping pair", {{"a", 9, 0, 10, 0}, {"b", 9, 30, 10, 30}},
         {{nullptr, 540, 600, 0, 2}, {nullptr, 570, 630, 1, 2}}},
        {"touching blocks make two groups", {{"a", 9, 0, 10, 0}, {"b", 10, 0, 11, 0}},
         {{nullptr, 540, 600, 0, 1}, {nullptr, 600, 660, 0, 1}}},
        {"longer block first, freed column reused", {{"b", 9, 0, 10, 0}, {"c", 10, 0, 11, 0}, {"a", 9, 0, 12, 0}},
         {{nullptr, 540, 720, 0, 2}, {nullptr, 540, 600, 1, 2}, {nullptr, 600, 660, 1, 2}}},
        {"a chain is one group", {{"a", 9, 0, 10, 0}, {"b", 9, 30, 11, 0}, {"c", 10, 30, 12, 0}},
         {{nullptr, 540, 600, 0, 2}, {nullptr, 570, 660, 1, 2}, {nullptr, 630, 720, 0, 2}}},
        {"short blocks grow to fifteen minutes", {{"a", 10, 0, 10, 0}, {"b", 10, 0, 10, 5}},
         {{nullptr, 600, 615, 0, 2}, {nullptr, 600, 615, 1, 2}}},
        {"the day's end beats the minimum", {{"a", 23, 50, 0, 30, 1}}, {{nullptr, 1430, 1440, 0, 1}}},
        {"a block from the day before starts at zero", {{"a", -2, 0, 1, 0}}, {{nullptr, 0, 60, 0, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(place(c.blocks), c.expected) << c.what;
}

TEST(TimeGridLayout, DisplayOrderIsStartThenLongerFirstThenInputOrder) {
    // a and b both start at 09:00; a runs longer and comes first although it was given last.
    EXPECT_EQ(order({{"b", 9, 0, 10, 0}, {"c", 10, 0, 11, 0}, {"a", 9, 0, 12, 0}}),
              (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // With the same start and length nothing separates the two but their input order, so the sort
    // must be stable.
    EXPECT_EQ(order({{"first", 9, 0, 10, 0}, {"second", 9, 0, 10, 0}}),
              (std::vector<QString>{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST(TimeGridLayout, DaylightSavingDaysHaveTheirOwnLength) {
    struct Case {
        const char* what;
        const char* zone;
        int year, month, day;
        std::vector<Block> blocks;
        // Minutes are time elapsed since the day began, not clock readings: 22:00 on the 23-hour
        // spring day is 21 hours in, or 1260, and the day ends at 1380.
        std::vector<Placed> expected;
    } cases[] = {
        // The autumn day has 25 hours: a block to the end of the day ends at minute 1500, and
        // one at 04:00 by the clock sits 300 minutes down.
        {"a day with an hour twice", "Europe/Prague", 2026, 10, 25, {{"a", 4, 0, 5, 0}, {"b", 22, 0, 0, 0, 1}},
         {{nullptr, 300, 360, 0, 1}, {nullptr, 1380, 1500, 0, 1}}},
        {"a day with an hour skipped", "Europe/Prague", 2026, 3, 29, {{"a", 22, 0, 0, 0, 1}}, {{nullptr, 1260, 1380, 0, 1}}},
        // Here the clocks skip midnight itself: the day begins at 01:00 and ends at the next
        // midnight, 1380 minutes later, not at 01:00 of the next day.
        {"a day whose midnight is skipped", "America/Santiago", 2025, 9, 7, {{"a", 23, 0, 2, 0, 1}},
         {{nullptr, 1320, 1380, 0, 1}}},
        {"…begins at its first hour", "America/Santiago", 2025, 9, 7, {{"a", 1, 0, 2, 0}}, {{nullptr, 0, 60, 0, 1}}},
        {"a day whose last hour repeats", "America/Santiago", 2025, 4, 5, {{"a", 22, 0, 1, 0, 1}},
         {{nullptr, 1320, 1500, 0, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(place(c.blocks, gregorian(c.zone), c.year, c.month, c.day), c.expected) << c.what;
}

TEST(TimeGridLayout, GenericSlotsOverAnyItem) {
    struct Span {
        double from, to;
    };
    const auto dayStart = wallTime(utcCalendar, 2026, 12, 16);
    const std::vector<Span> spans{{3600, 7200}};
    // The slots need nothing from an item but the two accessors; 3600 and 7200 seconds after
    // midnight become minutes 60 and 120.
    const auto slots = timeGridSlots<Span>(
        spans, dayStart, utcCalendar, [&](const Span& s) { return dayStart.addingSeconds(s.from); },
        [&](const Span& s) { return dayStart.addingSeconds(s.to); });
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0].startMinute, 60);
    EXPECT_EQ(slots[0].endMinute, 120);
}

} // namespace

namespace {

// `count` events from 09:00, each starting a minute after the one before and lasting an
// hour, so that every one overlaps every other; each is named by its position.
std::vector<Block> crowd(int count, int hour = 9) {
    std::vector<Block> blocks;
    // The position doubles as the minute, so a count of up to 60 stays within the hour.
    for (int i = 0; i < count; ++i)
        blocks.push_back({nullptr, hour, i, hour + 1, i});
    return blocks;
}

// Lays out positions instead of events, so the items in slots and in hidden lists can be checked
// as plain numbers. The accessors look the times up in blocks and do not use endDayOffset, so
// blocks must start and end on the same day.
TimeGridDayLayout<int> crowdedLayout(const std::vector<Block>& blocks,
                                     std::int64_t maximumColumns) {
    const auto dayStart = wallTime(utcCalendar, 2026, 12, 16);
    std::vector<int> items(blocks.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = static_cast<int>(i);
    const auto at = [&](int hour, int minute) {
        return wallTime(utcCalendar, 2026, 12, 16, hour, minute);
    };
    return timeGridDayLayout<int>(
        items, dayStart, utcCalendar,
        [&](int i) {
            return at(blocks[static_cast<std::size_t>(i)].startHour,
                      blocks[static_cast<std::size_t>(i)].startMinute);
        },
        [&](int i) {
            return at(blocks[static_cast<std::size_t>(i)].endHour,
                      blocks[static_cast<std::size_t>(i)].endMinute);
        },
        maximumColumns);
}

TEST(TimeGridLayout, BlocksTooNarrowToReadGoToTheGroupsMarker) {
    constexpr double minimumBlockWidth = 44;
    struct Case {
        int events;
        double width;
        // All blocks overlap, so this is the smaller of the number of events and the columns that
        // fit: 96 / 44 leaves room for 2, 1000 / 44 for 22, and a width of 30 still gets 1.
        std::int64_t visible;
    } cases[] = {
        {1, 96, 1},  {3, 96, 2},   {8, 96, 2},   {40, 96, 2},  {1, 30, 1},     {3, 30, 1},
        {40, 30, 1}, {1, 1000, 1}, {3, 1000, 3}, {8, 1000, 8}, {40, 1000, 22},
    };
    for (const auto& c : cases) {
        const auto what = ::testing::Message() << c.events << " events in " << c.width << " points";
        const auto maximum = timegrid::maximumColumns(c.width, minimumBlockWidth);
        const auto layout = crowdedLayout(crowd(c.events), maximum);
        // An assertion, since the checks below rely on this count; a failure ends the whole test,
        // not just this case.
        ASSERT_EQ(static_cast<std::int64_t>(layout.slots.size()), c.visible) << what;
        for (const auto& slot : layout.slots) {
            // The column count of a block is the number shown, not the number of overlapping
            // events, so visible blocks keep a readable width.
            EXPECT_LE(slot.columns, maximum) << what;
            EXPECT_GE(slot.column, 0) << what;
            EXPECT_LT(slot.column, slot.columns) << what << ": a block beyond its day's column";
        }
        const auto hidden = c.events - c.visible;
        if (hidden == 0) {
            EXPECT_TRUE(layout.overflows.empty()) << what;
            continue;
        }
        ASSERT_EQ(layout.overflows.size(), 1U) << what;
        const auto& overflow = layout.overflows.front();
        std::vector<int> expected;
        // Blocks are placed in order of start, so the first ones take the columns and the hidden
        // ones are the positions from visible onwards.
        for (int i = static_cast<int>(c.visible); i < c.events; ++i)
            expected.push_back(i);
        EXPECT_EQ(overflow.hidden, expected) << what << ": the rest, in display order";
        // The marker spans the whole group, not just its hidden blocks: with 3 events in 96 points
        // the hidden one starts at 542, but the marker starts at 540.
        EXPECT_EQ(overflow.startMinute, 540) << what;
        // The last event starts events - 1 minutes after 09:00 and lasts an hour, so three events
        // end at 602.
        EXPECT_EQ(overflow.endMinute, 600 + c.events - 1) << what;
        EXPECT_EQ(overflow.columns, c.visible) << what;
        EXPECT_EQ(overflow.column, c.visible - 1)
            << what << ": the marker sits in the last visible column";
    }
}

TEST(TimeGridLayout, GroupsThatDoNotOverlapAreCountedApart) {
    // Positions run on through the three crowds: 0 to 39 in the morning, 40 and 41 in the
    // afternoon, 42 to 46 in the evening.
    auto blocks = crowd(40, 9);
    const auto afternoon = crowd(2, 14);
    const auto evening = crowd(5, 18);
    blocks.insert(blocks.end(), afternoon.begin(), afternoon.end());
    blocks.insert(blocks.end(), evening.begin(), evening.end());
    const auto layout = crowdedLayout(blocks, 3);
    ASSERT_EQ(layout.overflows.size(), 2U);
    // Three of the 40 morning events are shown and 37 hidden; the evening shows 42 to 44 and hides
    // 45 and 46. The afternoon needs two columns and gets no marker.
    EXPECT_EQ(layout.overflows[0].hidden.size(), 37U);
    EXPECT_EQ(layout.overflows[0].startMinute, 540);
    EXPECT_EQ(layout.overflows[1].hidden, (std::vector<int>{45, 46}));
    EXPECT_EQ(layout.overflows[1].startMinute, 18 * 60);
    std::vector<std::pair<int, std::int64_t>> afternoonColumns;
    for (const auto& slot : layout.slots) {
        // The afternoon must report two columns, not the three of its crowded neighbours.
        if (slot.item == 40 || slot.item == 41)
            afternoonColumns.emplace_back(slot.item, slot.columns);
    }
    EXPECT_EQ(afternoonColumns, (std::vector<std::pair<int, std::int64_t>>{{40, 2}, {41, 2}}))
        << "the quiet afternoon keeps its own width";
}

TEST(TimeGridLayout, AColumnFreedLaterInTheGroupIsUsedAgain) {
    // a 09–12 and b 09–10 fill two columns; c 09:30 finds none; d 10:00 takes b's.
    const auto layout = crowdedLayout({{nullptr, 9, 0, 12, 0},
                                       {nullptr, 9, 0, 10, 0},
                                       {nullptr, 9, 30, 10, 30},
                                       {nullptr, 10, 0, 11, 0}},
                                      2);
    ASSERT_EQ(layout.slots.size(), 3U);
    // Being hidden is decided block by block: position 2 found both columns taken at 09:30, but
    // position 3 comes after it and is still shown.
    EXPECT_EQ(layout.slots[2].item, 3);
    EXPECT_EQ(layout.slots[2].column, 1);
    ASSERT_EQ(layout.overflows.size(), 1U);
    EXPECT_EQ(layout.overflows[0].hidden, std::vector<int>{2});
    // 12:00, the end of the longest block in the group, although the hidden one ends at 10:30.
    EXPECT_EQ(layout.overflows[0].endMinute, 720);
}

TEST(TimeGridLayout, MaximumColumnsIsAtLeastOne) {
    EXPECT_EQ(timegrid::maximumColumns(96, 44), 2);
    // An exact fit counts: 88 is two blocks of 44.
    EXPECT_EQ(timegrid::maximumColumns(88, 44), 2);
    EXPECT_EQ(timegrid::maximumColumns(20, 44), 1);
    // With no width at all there is still one column, so a group always has a place for a block.
    EXPECT_EQ(timegrid::maximumColumns(0, 44), 1);
    // A minimum of zero cannot be divided by, so it stands for no limit.
    EXPECT_EQ(timegrid::maximumColumns(96, 0), timegrid::kUnlimitedColumns)
        << "no minimum, no limit";
}

} // namespace
