#include "JitterBuffer.h"

namespace hh::net::voice {

void JitterBuffer::push(uint32_t sequence, std::string payload) {
    if (playing_ && static_cast<int32_t>(sequence - next_) < 0) {
        ++late_;  // its time has passed
        return;
    }
    waiting_[sequence] = std::move(payload);
    // A talker far ahead of us (a long stall): skip to what is recent.
    while (static_cast<int>(waiting_.size()) > max_) waiting_.erase(waiting_.begin());
    if (playing_ && static_cast<int32_t>(waiting_.begin()->first - next_) > max_)
        next_ = waiting_.begin()->first;
}

JitterBuffer::Next JitterBuffer::pop(std::string& payload) {
    if (!playing_) {
        if (static_cast<int>(waiting_.size()) < target_) return Next::Silent;
        playing_ = true;
        next_ = waiting_.begin()->first;
        misses_ = 0;
    }
    auto it = waiting_.find(next_);
    ++next_;
    if (it != waiting_.end()) {
        payload = std::move(it->second);
        waiting_.erase(it);
        misses_ = 0;
        return Next::Packet;
    }
    // Older ones than this can no longer play.
    while (!waiting_.empty() && static_cast<int32_t>(waiting_.begin()->first - next_) < 0)
        waiting_.erase(waiting_.begin());
    if (waiting_.empty() && ++misses_ > target_) {
        playing_ = false;
        return Next::Silent;
    }
    return Next::Lost;
}

}  // namespace hh::net::voice
