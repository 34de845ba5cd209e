#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace hh::realtime {

// Wrong guesses (moderator passwords, room codes) counted by key — an address, an account —
// so that reconnecting starts nothing afresh. Each wrong guess locks the key out for a time
// that doubles with every further one; `attempts` wrong guesses in a window lock it out until
// the window ends.
class GuessLimiter {
  public:
    GuessLimiter(uint32_t attempts, uint64_t windowMs, uint64_t backoffMs)
        : attempts_(attempts), windowMs_(windowMs), backoffMs_(backoffMs) {}

    bool allowed(const std::string& key, uint64_t nowMs) const;
    void failed(const std::string& key, uint64_t nowMs);
    void forget(const std::string& key) { entries_.erase(key); }
    // Drops the keys whose window and lock-out are over.
    void prune(uint64_t nowMs);
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        uint64_t windowStartMs = 0;
        uint32_t failures = 0;
        uint64_t lockedUntilMs = 0;
    };
    uint32_t attempts_;
    uint64_t windowMs_;
    uint64_t backoffMs_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace hh::realtime
