/*
 * Counts delays in buckets of two widths and reads percentiles back by walking the counts from the
 * fastest bucket up. The exact maximum is kept beside them, because the last bucket has no upper
 * edge.
 */
#include "DelayHistogram.h"

#include <algorithm>
#include <cmath>

namespace hh::realtime {

namespace {
constexpr uint64_t kFineWidth = 10, kCoarseWidth = 1000;
}

void DelayHistogram::add(uint64_t us) {
    size_t i;
    // 47 µs goes to bucket 4. 12345 µs goes to 1000 + 2345 / 1000 = 1002, which covers 12000 to
    // 12999.
    if (us < kFine * kFineWidth)
        i = static_cast<size_t>(us / kFineWidth);
    else
        i = std::min(kFine + static_cast<size_t>((us - kFine * kFineWidth) / kCoarseWidth),
                     buckets_.size() - 1);
    ++buckets_[i];
    ++count_;
    max_ = std::max(max_, us);
}

uint64_t DelayHistogram::percentileUs(double share) const {
    if (count_ == 0) return 0;
    auto wanted = static_cast<uint64_t>(std::ceil(share * static_cast<double>(count_)));
    // At least one sample is wanted, so a share of 0 gives the fastest bucket.
    wanted = std::clamp<uint64_t>(wanted, 1, count_);
    uint64_t seen = 0;
    for (size_t i = 0; i < buckets_.size(); ++i) {
        seen += buckets_[i];
        if (seen < wanted) continue;
        if (i == buckets_.size() - 1) return max_;
        uint64_t upper =
            i < kFine ? (i + 1) * kFineWidth : kFine * kFineWidth + (i - kFine + 1) * kCoarseWidth;
        // A lone 47 µs sample has the edge 50, but no result may exceed the maximum, so 47 is
        // returned.
        return std::min(upper, max_);
    }
    return max_;
}

std::string DelayHistogram::summary() const {
    return "n=" + std::to_string(count_) + " p50=" + std::to_string(percentileUs(0.5)) +
           "us p99=" + std::to_string(percentileUs(0.99)) +
           "us p99.9=" + std::to_string(percentileUs(0.999)) + "us max=" + std::to_string(max_) +
           "us";
}

}  // namespace hh::realtime
