/*
 * Supplies time in milliseconds through one interface, either from the system's steady clock or
 * from a counter moved by hand.
 */
#pragma once

#include <chrono>
#include <cstdint>

namespace hh::net {

// Milliseconds on a monotonic clock; tests drive a manual one.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual uint64_t nowMs() const = 0;
};

// The starting point is unspecified, so only differences between readings mean anything.
class SteadyClock final : public Clock {
  public:
    uint64_t nowMs() const override {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(uint64_t start = 1000) : now_(start) {}
    uint64_t nowMs() const override { return now_; }
    // Time stands still between calls and cannot be set back.
    void advance(uint64_t ms) { now_ += ms; }

  private:
    uint64_t now_;
};

}  // namespace hh::net
