/*
 * Checks which local events are left out when local and Microsoft lists are merged. A local event
 * gives way when it shares a non-empty external id with a Microsoft event, or when title (ignoring
 * letter case), start and end all agree. Microsoft events are kept without removing duplicates and
 * follow the remaining local items. Reminders and birthdays are exempt from both rules.
 */
#include "RoridoDizi/Store/AgendaStore.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Store/StoreTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::AgendaStore;
using orvo::core::EventType;
using orvo::test::agendaItem;
using orvo::test::idsOf;

namespace {

TEST(AgendaMerge, DropsTheLocalCopiesOfMicrosoftEvents) {
    // Each item starts at 1000, so the end time is the only time that can differ between two rows.
    const auto meeting = [](QString id, QString title, double end, QString externalId = {}) {
        return agendaItem(std::move(id), std::move(title), 1000, end, std::move(externalId));
    };
    struct Case {
        const char* what;
        std::vector<orvo::core::EventModel> local;
        std::vector<orvo::core::EventModel> microsoft;
        std::vector<QString> merged;
    } cases[] = {
        {"without Microsoft events the local list stays as it is, duplicates too",
         {meeting("a", "Sync", 2000), meeting("a", "Sync", 2000)},
         {},
         {"a", "a"}},
        {"the same external id drops the local event whatever its title and times",
         {meeting("a", "Local title", 5000, "X-1")},
         {meeting("ms:m", "Graph title", 2000, "X-1")},
         {"ms:m"}},
        {"the same title in other letter case and the same times drop it",
         {meeting("a", "WEEKLY Sync", 2000)},
         {meeting("ms:m", "weekly sync", 2000, "X-2")},
         {"ms:m"}},
        {"an end one second apart keeps it",
         {meeting("a", "Sync", 2001)},
         {meeting("ms:m", "Sync", 2000)},
         {"a", "ms:m"}},
        {"titles are not trimmed",
         {meeting("a", "Sync ", 2000)},
         {meeting("ms:m", "Sync", 2000)},
         {"a", "ms:m"}},
        {"an empty external id on both sides is no match",
         {meeting("a", "Dentist", 2000)},
         {meeting("ms:m", "Standup", 2000)},
         {"a", "ms:m"}},
        {"an empty external id still matches by title and times",
         {meeting("a", "Standup", 2000)},
         {meeting("ms:m", "Standup", 2000)},
         {"ms:m"}},
        {"kept local items come first in their order, then every Microsoft event",
         {meeting("a", "One", 2000), meeting("b", "Two", 2000, "X-3"), meeting("c", "Three", 2000)},
         {meeting("ms:m", "Other", 2000, "X-3"), meeting("ms:m", "Other", 2000, "X-3")},
         {"a", "c", "ms:m", "ms:m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing id lists checks the order and the duplicates too. In the last row "b" shares
        // X-3 and goes, which leaves "a", "c" and then both copies of "ms:m".
        EXPECT_EQ(idsOf(AgendaStore::merge(c.local, c.microsoft)), c.merged);
    }
}

// Both local items share the external id, title and times of the Microsoft event, so either match
// rule would drop them if their type were not looked at first.
TEST(AgendaMerge, KeepsLocalRemindersAndBirthdaysThatLookLikeMicrosoftEvents) {
    const std::vector local = {
        agendaItem("r", "Sync", 1000, 2000, "X-1", EventType::reminder(false)),
        agendaItem("b", "Sync", 1000, 2000, "X-1", EventType::birthday()),
    };
    const std::vector microsoft = {agendaItem("ms:m", "Sync", 1000, 2000, "X-1")};

    EXPECT_EQ(idsOf(AgendaStore::merge(local, microsoft)),
              (std::vector<QString>{"r", "b", "ms:m"}));
}

} // namespace
