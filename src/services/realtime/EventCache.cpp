/*
 * Keeps creations and calls under rising sequence numbers, with a second index from view id to its
 * numbers. Additions must pass fits() before add() stores them and counts their cost in bytes_.
 * Removal finds entries through the view index and gives that cost back.
 */
#include "EventCache.h"

#include <algorithm>

namespace hh::realtime {

void EventCache::add(Entry e) {
    uint64_t seq = nextSeq_++;
    // Cost and view id are read before the move below empties the entry.
    bytes_ += e.cost;
    byView_[e.viewId].push_back(seq);
    entries_.emplace(seq, std::move(e));
}

// Leaves the number in byView_, so callers drop it there themselves; an unknown number changes
// nothing.
void EventCache::erase(uint64_t seq) {
    auto it = entries_.find(seq);
    if (it == entries_.end()) return;
    bytes_ -= it->second.cost;
    entries_.erase(it);
}

bool EventCache::addCreation(uint32_t rootView, size_t cost) {
    if (!fits(cost)) return false;
    add({Entry::Kind::Creation, rootView, {}, {}, cost});
    return true;
}

bool EventCache::addCall(uint32_t viewId, std::string method, std::string bytes,
                         bool replaceSameMethod) {
    // A 5-byte method with a 100-byte payload costs 137.
    size_t cost = bytes.size() + method.size() + 32;
    if (replaceSameMethod) {
        auto it = byView_.find(viewId);
        if (it != byView_.end()) {
            auto& seqs = it->second;
            seqs.erase(std::remove_if(seqs.begin(), seqs.end(),
                                      [&](uint64_t seq) {
                                          auto e = entries_.find(seq);
                                          if (e == entries_.end()) return true;
                                          if (e->second.kind != Entry::Kind::Call ||
                                              e->second.method != method)
                                              return false;
                                          erase(seq);
                                          return true;
                                      }),
                       seqs.end());
        }
    }
    // Checked after the replacement, so the cost of the replaced calls is already released.
    if (!fits(cost)) return false;
    add({Entry::Kind::Call, viewId, std::move(method), std::move(bytes), cost});
    return true;
}

void EventCache::removeViews(const std::vector<uint32_t>& views) {
    for (uint32_t v : views) {
        auto it = byView_.find(v);
        if (it == byView_.end()) continue;
        for (uint64_t seq : it->second) erase(seq);
        byView_.erase(it);
    }
}

void EventCache::removeViewsBelow(uint32_t limit) {
    // Collected first, because removeViews() erases from the map this loop walks.
    std::vector<uint32_t> views;
    for (const auto& [v, seqs] : byView_)
        if (v < limit) views.push_back(v);
    removeViews(views);
}

void EventCache::clear() {
    entries_.clear();
    byView_.clear();
    bytes_ = 0;
}

}  // namespace hh::realtime
