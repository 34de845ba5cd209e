#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace hh::net::voice {

// One talker's packets, put back in order and played one per 20 ms. Playing starts once
// `targetFrames` frames are waiting, so arrival times may vary by that much without a gap; a
// missing frame with later ones waiting is reported lost (to be concealed); when nothing comes
// for a while the talker falls silent and the next packet starts a new burst.
class JitterBuffer {
  public:
    enum class Next { Packet, Lost, Silent };

    explicit JitterBuffer(int targetFrames = 3, int maxFrames = 50)
        : target_(targetFrames), max_(maxFrames) {}

    void push(uint32_t sequence, std::string payload);
    Next pop(std::string& payload);
    bool talking() const { return playing_; }
    uint64_t late() const { return late_; }

  private:
    int target_, max_;
    std::map<uint32_t, std::string> waiting_;
    bool playing_ = false;
    uint32_t next_ = 0;
    int misses_ = 0;
    uint64_t late_ = 0;
};

}  // namespace hh::net::voice
