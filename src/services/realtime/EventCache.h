#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace hh::realtime {

// The room's ordered event log: network creations and buffered calls, replayed to a late
// joiner in the order the server received them.
//
// Lifetime rules: an entry lives as long as the object it concerns. Destroying a networked
// object removes its creation and every buffered call on any of its views, whoever sent them;
// a sender leaving removes nothing by itself (its objects' destruction does). Calls on objects
// placed in the scene live until the room's scene changes. Nothing is compacted behind the
// game's back: a call sent with the replace flag drops the earlier cached calls of the same
// method on the same view. The log is bounded in entries and bytes; past the bound new
// entries are refused (the live event still goes out) and the sender is told.
class EventCache {
  public:
    struct Entry {
        enum class Kind : uint8_t { Creation, Call };
        Kind kind;
        uint32_t viewId;     // the root view of a creation, the target view of a call
        std::string method;  // calls only
        std::string bytes;   // calls: the event as relayed
        size_t cost;
    };

    EventCache(size_t maxEntries, size_t maxBytes) : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

    bool addCreation(uint32_t rootView, size_t cost);
    bool addCall(uint32_t viewId, std::string method, std::string bytes, bool replaceSameMethod);
    // Removes the entries that name any of these views.
    void removeViews(const std::vector<uint32_t>& views);
    void removeViewsBelow(uint32_t limit);
    void clear();

    template <class Fn>
    void forEach(Fn&& fn) const {
        for (const auto& [seq, e] : entries_) fn(e);
    }
    size_t entryCount() const { return entries_.size(); }
    size_t byteCount() const { return bytes_; }

  private:
    bool fits(size_t cost) const {
        return entries_.size() < maxEntries_ && bytes_ + cost <= maxBytes_;
    }
    void add(Entry e);
    void erase(uint64_t seq);

    size_t maxEntries_, maxBytes_;
    size_t bytes_ = 0;
    uint64_t nextSeq_ = 1;
    std::map<uint64_t, Entry> entries_;
    std::unordered_map<uint32_t, std::vector<uint64_t>> byView_;
};

}  // namespace hh::realtime
