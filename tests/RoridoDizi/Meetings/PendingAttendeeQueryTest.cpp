/*
 * Checks which part of a quick-entry title is an invitee's name still being typed. find() takes
 * the title and the ranges already claimed by something else, and returns the text to look up with
 * its place in the title, or nothing. One table covers the wording of titles; the second test
 * covers claimed ranges.
 */
#include "RoridoDizi/Meetings/PendingAttendeeQuery.h"

#include "tests/RoridoDizi/QuickEntry/QuickEntryTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::TextRange;
using orvo::test::rangeOf;

namespace {

TEST(PendingAttendeeQuery, FindsTheInviteeBeingTyped) {
    struct Case {
        const char* title;
        const char* query;   // none expected when null
        const char* stretch; // the range, before trimming
    } cases[] = {
        {"Reunião com Rita, Pau", "Pau", "Pau"},
        {"Reunião com Rita e Paulo", "Paulo", "Paulo"},
        {"Reunião com Rita", "Rita", "Rita"},
        {"Sync with ana@x.com, Bo", "Bo", "Bo"},
        {"Sync with ana@x.com and Bo Li  ", "Bo Li", "Bo Li"},
        {"Sync with Ana Maria Lima", "Ana Maria Lima", "Ana Maria Lima"},
        {"Reunião com", nullptr, nullptr},
        {"Reunião com   ", nullptr, nullptr},
        {"Sync with Ana Maria da Lima", nullptr, nullptr},
        {"Reunião com sala 3", nullptr, nullptr},
        {"Sync with ana@x", nullptr, nullptr},
        {"Mail x@site.com Bo", nullptr, nullptr},
        {"Comer bolo", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const QString title = QString::fromUtf8(c.title);
        const auto found = PendingAttendeeQuery::find(title, {});
        if (!c.query) {
            EXPECT_EQ(found, std::nullopt) << c.title;
            continue;
        }
        ASSERT_TRUE(found) << c.title;
        EXPECT_EQ(found->text, QString::fromUtf8(c.query)) << c.title;
        // The place is checked as well as the text, since a right name with a wrong range would
        // point at other characters.
        EXPECT_EQ(found->range, rangeOf(title, QString::fromUtf8(c.stretch))) << c.title;
    }
}

TEST(PendingAttendeeQuery, AClaimedStretchIsNoQuery) {
    const QString title = QStringLiteral("Reunião com Rita amanhã");
    // Shows that the title does give a query, so the nullopt below comes from the claim alone.
    ASSERT_TRUE(PendingAttendeeQuery::find(title, {}));
    const std::vector<TextRange> claimed = {rangeOf(title, QStringLiteral("amanhã"))};
    EXPECT_EQ(PendingAttendeeQuery::find(title, claimed), std::nullopt);
    // Touching is not overlapping.
    const std::vector<TextRange> touching = {{0, 12}};
    // "Reunião com " is 12 characters long, so the claim ends exactly where "Rita" begins.
    EXPECT_TRUE(PendingAttendeeQuery::find(title, touching));
}

} // namespace
