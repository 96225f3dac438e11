/*
 * Checks which entries LRUCache keeps once it is full, how reading, replacing and removing affect
 * that choice, and that it stays consistent when several threads use it. Most tests start from a
 * full cache, so a single new key shows at once which entry is evicted.
 */
#include "Tivani/LRUCache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using orvo::app::LRUCache;

namespace {

// Keys go in from 1 upwards, so 1 is the least recently used and 2 is next in line. The caller
// must keep the returned owner for as long as it uses the cache.
std::unique_ptr<LRUCache<int, std::string>> filledCache(int capacity) {
    auto cache = std::make_unique<LRUCache<int, std::string>>(capacity);
    for (int key = 1; key <= capacity; ++key)
        cache->set(key, std::to_string(key));
    return cache;
}

TEST(LRUCache, EmptyCacheMisses) {
    LRUCache<int, int> cache(50);
    EXPECT_EQ(cache.get(1), std::nullopt);
    EXPECT_EQ(cache.count(), 0u);
}

TEST(LRUCache, EvictsTheLeastRecentlyUsed) {
    const auto owner = filledCache(50);
    auto& cache = *owner;
    cache.set(51, "51");
    EXPECT_EQ(cache.get(1), std::nullopt);
    EXPECT_EQ(cache.get(2), "2");
    EXPECT_EQ(cache.count(), 50u);
}

TEST(LRUCache, AGetMakesAKeyRecent) {
    const auto owner = filledCache(50);
    auto& cache = *owner;
    // This read moves 1 to the recent end, so the next insertion evicts 2 instead.
    EXPECT_EQ(cache.get(1), "1");
    cache.set(51, "51");
    EXPECT_EQ(cache.get(1), "1");
    EXPECT_EQ(cache.get(2), std::nullopt);
}

TEST(LRUCache, ReplacingAKeyEvictsNothing) {
    const auto owner = filledCache(50);
    auto& cache = *owner;
    cache.set(1, "one");
    EXPECT_EQ(cache.count(), 50u);
    EXPECT_EQ(cache.get(1), "one");
    cache.set(51, "51"); // 1 was made recent by the replacement, so 2 goes
    EXPECT_EQ(cache.get(2), std::nullopt);
    EXPECT_EQ(cache.get(1), "one");
}

// The outer optional tells whether the key was found, the inner one is the stored value. A
// remembered "no result" thus differs from a key never set.
TEST(LRUCache, AnEmptyOptionalValueIsAHit) {
    LRUCache<std::string, std::optional<double>> cache(50);
    cache.set("nowhere", std::nullopt);
    const auto hit = cache.get("nowhere");
    ASSERT_TRUE(hit.has_value());
    EXPECT_FALSE(hit->has_value());
    EXPECT_FALSE(cache.get("elsewhere").has_value());
}

TEST(LRUCache, RemoveMakesRoom) {
    const auto owner = filledCache(50);
    auto& cache = *owner;
    cache.remove(999);
    EXPECT_EQ(cache.count(), 50u);
    // This leaves 49 entries, so adding 51 fills the gap and even the oldest key, 1, survives.
    cache.remove(10);
    cache.set(51, "51");
    EXPECT_EQ(cache.get(1), "1");
    EXPECT_EQ(cache.count(), 50u);
}

// Four threads share 120 possible keys in a cache of 50, so insertions, evictions and removals
// constantly interleave.
TEST(LRUCache, ConcurrentUseKeepsOrderAndEntriesInStep) {
    LRUCache<int, int> cache(50);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        // The cache is shared by reference, but the thread number is copied because the loop goes
        // on changing it.
        threads.emplace_back([&cache, thread] {
            for (int i = 0; i < 2000; ++i) {
                cache.set((i * 7 + thread) % 120, i);
                cache.get(i % 120);
                if (i % 13 == 0)
                    cache.remove(i % 120);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Removals may have come last, so the count can be below the capacity but not above it.
    EXPECT_LE(cache.count(), 50u);
    // Every key still listed must be found and evicting must keep working.
    for (int key = 1000; key < 1100; ++key)
        cache.set(key, key);
    EXPECT_EQ(cache.count(), 50u);
    for (int key = 1050; key < 1100; ++key)
        EXPECT_EQ(cache.get(key), key);
}

} // namespace
