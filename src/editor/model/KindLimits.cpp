/*
 * Keeps a running count per limited kind, with find() turning a kind into the index shared by
 * limits and counters. A place reserved by isCountMax() stays taken until release() gives it back,
 * so callers have to pair the two.
 */
#include "KindLimits.h"

#include <algorithm>

namespace hh::editor {

int KindLimits::find(std::string_view kind) {
    // Asked once per placed item: most kinds differ in their first character already.
    static_assert(std::all_of(KindLimits::kLimits.begin(), KindLimits::kLimits.end(),
                              [](const auto& limit) {
                                  return limit.kind.size() == 3 && limit.kind[0] == '0';
                              }),
                  "find() looks only at kinds of three characters starting with 0");
    if (kind.size() != 3 || kind[0] != '0') return -1;
    for (size_t i = 0; i < kLimits.size(); ++i)
        if (kLimits[i].kind[1] == kind[1] && kLimits[i].kind[2] == kind[2])
            return static_cast<int>(i);
    return -1;
}

// For 010, limited to five, the first five calls return false and raise the count to 5; the sixth
// returns true and leaves it there.
bool KindLimits::isCountMax(std::string_view kind) {
    int i = find(kind);
    if (i < 0) return false;
    if (counts_[i] >= kLimits[i].maximum) return true;
    ++counts_[i];
    return false;
}

bool KindLimits::atLimit(std::string_view kind) const {
    int i = find(kind);
    return i >= 0 && counts_[i] >= kLimits[i].maximum;
}

void KindLimits::release(std::string_view kind) {
    int i = find(kind);
    // Stopping at zero keeps an unmatched release from going negative and admitting extra items
    // later.
    if (i >= 0 && counts_[i] > 0) --counts_[i];
}

int KindLimits::count(std::string_view kind) const {
    int i = find(kind);
    return i < 0 ? 0 : counts_[i];
}

int KindLimits::maximum(std::string_view kind) const {
    int i = find(kind);
    return i < 0 ? 0 : kLimits[i].maximum;
}

}  // namespace hh::editor
