#pragma once

#include <cstdint>
#include <random>

namespace hh {

// Seeded random numbers of one World, so that runs can be reproduced.
class Random {
  public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }

    // Integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
    }
    // Float in [min, max].
    float range(float min, float max) {
        if (max <= min) return min;
        return min + (max - min) * std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
    }
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace hh
