/*
 * Keeps one entry per key with its window's start, its failures and the end of its lock-out; a
 * caller asks allowed() before a check and reports a wrong guess to failed().
 */
#include "GuessLimiter.h"

#include <algorithm>

namespace hh::realtime {

bool GuessLimiter::allowed(const std::string& key, uint64_t nowMs) const {
    auto it = entries_.find(key);
    return it == entries_.end() || nowMs >= it->second.lockedUntilMs;
}

void GuessLimiter::failed(const std::string& key, uint64_t nowMs) {
    Entry& e = entries_[key];
    if (e.failures == 0 || nowMs - e.windowStartMs >= windowMs_) e = {nowMs, 0, 0};
    ++e.failures;
    // With 5 attempts and a back-off of 1000 ms, the first four failures lock for 1, 2, 4 and 8 s,
    // and the fifth until the window ends. The shift stops at 20.
    uint64_t lock = e.failures >= attempts_
                        ? e.windowStartMs + windowMs_
                        : nowMs + (backoffMs_ << std::min<uint32_t>(e.failures - 1, 20));
    // A back-off may reach past the window's end, so a later, shorter lock must not replace it.
    e.lockedUntilMs = std::max(e.lockedUntilMs, lock);
}

void GuessLimiter::prune(uint64_t nowMs) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        if (nowMs >= e.lockedUntilMs && nowMs - e.windowStartMs >= windowMs_)
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace hh::realtime
