/*
 * Checks the arithmetic of a text range held as a location and a length, with an exclusive end and
 * a separate value for "not found".
 */
#include "platform/foundation/TextRange.h"

#include <gtest/gtest.h>

using orvo::platform::TextRange;

namespace {

// The result runs from the later start to the earlier end: {2, 5} ends at 7 and {4, 10} at 14, so
// they share {4, 3}. Touching ranges give an empty range, but a gap gives no range.
TEST(TextRange, Intersection) {
    struct Case {
        const char* what;
        TextRange a;
        TextRange b;
        std::optional<TextRange> expected;
    } cases[] = {
        {"overlap", {2, 5}, {4, 10}, TextRange{4, 3}},
        {"one inside the other", {0, 10}, {3, 2}, TextRange{3, 2}},
        {"touching ranges meet in an empty range", {0, 3}, {3, 2}, TextRange{3, 0}},
        {"apart", {0, 2}, {5, 1}, std::nullopt},
        {"an empty range inside", {0, 5}, {2, 0}, TextRange{2, 0}},
        {"not found on either side", TextRange::none(), {0, 5}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersection(c.b), c.expected) << c.what;
        EXPECT_EQ(c.b.intersection(c.a), c.expected) << c.what << " (swapped)";
    }
}

TEST(TextRange, ContainsIsHalfOpen) {
    const TextRange range{2, 3};
    EXPECT_EQ(range.end(), 5);
    EXPECT_FALSE(range.contains(1));
    EXPECT_TRUE(range.contains(2));
    EXPECT_TRUE(range.contains(4));
    EXPECT_FALSE(range.contains(5));
    // An empty range contains no position, not even its own location.
    EXPECT_FALSE((TextRange{2, 0}).contains(2));
    EXPECT_FALSE(TextRange::none().contains(-1));
}

TEST(TextRange, NotFoundIsItsOwnValue) {
    EXPECT_FALSE(TextRange::none().isFound());
    EXPECT_EQ(TextRange::none().location, TextRange::notFound);
    // An empty range at the start still counts as a place in the text and must not be taken for a
    // failed search.
    EXPECT_NE(TextRange::none(), (TextRange{0, 0}));
    EXPECT_EQ(TextRange::whole(4), (TextRange{0, 4}));
}

} // namespace
