#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphEvent.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

namespace orvo::core {

// The events of a delta state by Graph id, in the order of the ids, with the interface of a
// map. Every pass makes a new state from the last one with a handful of changes among
// thousands of events, so the states share the events they have in common: copying the map
// copies pointers, never events. A stored event never changes.
class GraphDeltaEvents {
    using Shared = std::shared_ptr<const GraphEvent>;
    using Map = std::map<QString, Shared>;

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<const QString&, const GraphEvent&>;
        using reference = value_type;
        using pointer = void;
        using difference_type = std::ptrdiff_t;

        const_iterator() = default;
        explicit const_iterator(Map::const_iterator at) : at_(at) {}

        value_type operator*() const { return {at_->first, *at_->second}; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const const_iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        Map::const_iterator at_;
    };

    const_iterator begin() const { return const_iterator(events_.begin()); }
    const_iterator end() const { return const_iterator(events_.end()); }
    std::size_t size() const { return events_.size(); }
    bool empty() const { return events_.empty(); }
    // Throws std::out_of_range when there is no such id.
    const GraphEvent& at(const QString& id) const { return *events_.at(id); }

    // Keeps the event already held under the id, as a map does.
    void emplace(QString id, GraphEvent event) {
        events_.try_emplace(std::move(id), std::make_shared<const GraphEvent>(std::move(event)));
    }
    void insert_or_assign(QString id, GraphEvent event) {
        events_.insert_or_assign(std::move(id),
                                 std::make_shared<const GraphEvent>(std::move(event)));
    }
    void erase(const QString& id) { events_.erase(id); }

    // Ids and events by value.
    friend bool operator==(const GraphDeltaEvents& a, const GraphDeltaEvents& b) {
        return std::equal(a.events_.begin(), a.events_.end(), b.events_.begin(), b.events_.end(),
                          [](const Map::value_type& x, const Map::value_type& y) {
                              return x.first == y.first &&
                                     (x.second == y.second || *x.second == *y.second);
                          });
    }

private:
    Map events_;
};

} // namespace orvo::core
