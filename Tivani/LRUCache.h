#pragma once

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orvo::app {

// What a service needs of a cache, so that a test can hand it a plain map.
template <typename Key, typename Value>
class Cache {
public:
    virtual ~Cache() = default;
    virtual std::optional<Value> get(const Key& key) = 0;
    virtual void set(const Key& key, const Value& value) = 0;
};

// A cache of at most `capacity` entries that forgets the least recently used one when a
// new key arrives at a full cache. Safe to call from any thread. Recency is a plain vector
// scanned linearly: the caches of the application hold fifty entries.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
class LRUCache final : public Cache<Key, Value> {
public:
    explicit LRUCache(int capacity) : capacity_(capacity) {}

    std::optional<Value> get(const Key& key) override {
        std::lock_guard lock(locker_);
        const auto found = cache_.find(key);
        if (found == cache_.end())
            return std::nullopt;
        moveToEnd(key);
        return found->second;
    }

    void set(const Key& key, const Value& value) override {
        std::lock_guard lock(locker_);
        if (cache_.contains(key)) {
            order_.erase(std::find(order_.begin(), order_.end(), key));
        } else if (static_cast<long long>(cache_.size()) >= capacity_ && !order_.empty()) {
            cache_.erase(order_.front());
            order_.erase(order_.begin());
        }
        order_.push_back(key);
        cache_.insert_or_assign(key, value);
    }

    void remove(const Key& key) {
        std::lock_guard lock(locker_);
        const auto position = std::find(order_.begin(), order_.end(), key);
        if (position == order_.end())
            return;
        order_.erase(position);
        cache_.erase(key);
    }

    std::size_t count() const {
        std::lock_guard lock(locker_);
        return cache_.size();
    }

private:
    void moveToEnd(const Key& key) {
        order_.erase(std::find(order_.begin(), order_.end(), key));
        order_.push_back(key);
    }

    std::unordered_map<Key, Value, Hash> cache_;
    std::vector<Key> order_;  // least recently used first
    long long capacity_;
    mutable std::mutex locker_;
};

} // namespace orvo::app
