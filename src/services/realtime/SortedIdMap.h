#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace hh::realtime {

// A map from ids to small values kept as one sorted array: a room's relay looks up the owner
// of every stream record, and a handful to a few hundred ids are found faster by a binary
// search through contiguous memory than through a hash table's buckets. Walks go in id order.
template <class Value>
class SortedIdMap {
  public:
    using Entry = std::pair<uint32_t, Value>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    iterator find(uint32_t id) {
        auto it = lowerBound(id);
        return it != entries_.end() && it->first == id ? it : entries_.end();
    }
    const_iterator find(uint32_t id) const { return const_cast<SortedIdMap*>(this)->find(id); }
    size_t count(uint32_t id) const { return find(id) != end() ? 1 : 0; }
    Value& operator[](uint32_t id) {
        auto it = lowerBound(id);
        if (it == entries_.end() || it->first != id) it = entries_.insert(it, {id, Value{}});
        return it->second;
    }
    void erase(uint32_t id) {
        auto it = find(id);
        if (it != entries_.end()) entries_.erase(it);
    }

  private:
    iterator lowerBound(uint32_t id) {
        return std::lower_bound(entries_.begin(), entries_.end(), id,
                                [](const Entry& e, uint32_t key) { return e.first < key; });
    }
    std::vector<Entry> entries_;
};

}  // namespace hh::realtime
