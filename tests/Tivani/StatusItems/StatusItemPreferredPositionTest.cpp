/*
 * Checks how an item's position moves between two keys in the store, the current one and a saved
 * copy: seeding at the start, restoring from the copy, and mirroring new values into it. Each test
 * has its own in-memory store.
 */
#include "Tivani/StatusItems/StatusItemPreferredPosition.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::platform::InMemoryUserDefaults;

namespace {

struct Stored {
    qint64 main, event, reminder;
};

// Reads the three items' positions from one of the two sets of keys, the saved copies or the
// current values.
Stored positions(const InMemoryUserDefaults& store, bool saved) {
    const auto read = [&](const QString& name) {
        return store.integer(saved ? savedStatusItemPositionKey(name)
                                   : statusItemPositionKey(name));
    };
    return {read(StatusItemName::main), read(StatusItemName::event),
            read(StatusItemName::reminder)};
}

TEST(StatusItemPreferredPosition, FirstStartSeedsEveryItemWith100OrItsOwnPosition) {
    InMemoryUserDefaults store;
    store.set(250, statusItemPositionKey(StatusItemName::main));
    setInitialStatusItemPositions(store);
    // The main item's 250 is kept and copied to its saved key; the other two had nothing and get
    // 100 under both keys.
    for (const bool saved : {false, true}) {
        const Stored s = positions(store, saved);
        EXPECT_EQ(s.main, 250);
        EXPECT_EQ(s.event, 100);
        EXPECT_EQ(s.reminder, 100);
    }
}

TEST(StatusItemPreferredPosition, LaterStartsAndNegativeCopiesAreLeftAlone) {
    InMemoryUserDefaults store;
    store.set(40, savedStatusItemPositionKey(StatusItemName::main));
    store.set(-5, savedStatusItemPositionKey(StatusItemName::event));
    store.set(60, statusItemPositionKey(StatusItemName::main));
    // Any saved copy, even a negative one, keeps an item from being seeded: main stays at 60 and
    // 40, event gets no current position, and only reminder receives 100.
    setInitialStatusItemPositions(store);
    EXPECT_EQ(positions(store, false).main, 60);
    EXPECT_EQ(positions(store, true).main, 40);
    EXPECT_EQ(store.object(statusItemPositionKey(StatusItemName::event)), QVariant());
    EXPECT_EQ(positions(store, true).event, -5);
    EXPECT_EQ(positions(store, true).reminder, 100);

    // A copy of -5 is not restored, so the key stays absent, while main's 40 replaces its current
    // 60.
    restoreStatusItemPreferredPosition(StatusItemName::event, store);
    EXPECT_EQ(store.object(statusItemPositionKey(StatusItemName::event)), QVariant());
    restoreStatusItemPreferredPosition(StatusItemName::main, store);
    EXPECT_EQ(positions(store, false).main, 40);
}

TEST(StatusItemPreferredPosition, MirrorCopiesEachNewPositiveValueOnce) {
    InMemoryUserDefaults store;
    const QString key = statusItemPositionKey(StatusItemName::reminder);
    const QString saved = savedStatusItemPositionKey(StatusItemName::reminder);
    // Counts change notices for the saved key alone. The 0 and the repeated 180 must add none,
    // which leaves one write.
    int writes = 0;
    auto counting = store.changedKeys().subscribe(
        [&](const QString& changed) { writes += changed == saved ? 1 : 0; });
    auto mirror = mirrorStatusItemPosition(StatusItemName::reminder, store);
    store.set(0, key);
    store.set(180, key);
    store.set(180, key);
    EXPECT_EQ(store.integer(saved), 180);
    EXPECT_EQ(writes, 1);
    mirror.dispose();
    store.set(90, key);
    EXPECT_EQ(store.integer(saved), 180);
}

} // namespace
