#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hh::realtime {

// Microsecond delays in fixed buckets: 10 µs wide up to 10 ms, 1 ms wide up to 1 s, the rest
// in one. Adding is a few instructions, so every relayed message can be counted.
class DelayHistogram {
  public:
    void add(uint64_t us);
    void clear() { *this = DelayHistogram(); }
    uint64_t count() const { return count_; }
    uint64_t maxUs() const { return max_; }
    // The smallest delay that `share` (0..1) of the samples do not exceed; a bucket's upper
    // edge, so it errs on the slow side.
    uint64_t percentileUs(double share) const;
    std::string summary() const;  // "n=… p50=…µs p99=…µs p99.9=…µs max=…µs"

  private:
    static constexpr size_t kFine = 1000;   // 10 µs each
    static constexpr size_t kCoarse = 990;  // 1 ms each, from 10 ms
    std::array<uint32_t, kFine + kCoarse + 1> buckets_{};
    uint64_t count_ = 0, max_ = 0;
};

}  // namespace hh::realtime
