#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/net/protocol/Transport.h"
#include "platform/net/protocol/Value.h"

namespace hh::realtime {

class Room;

// Allowance that refills at a steady rate up to a burst size.
class TokenBucket {
  public:
    TokenBucket(double perSecond, double burst) : rate_(perSecond), burst_(burst), tokens_(burst) {}
    bool take(double amount, uint64_t nowMs) {
        if (lastMs_ != 0 && nowMs > lastMs_)
            tokens_ =
                std::min(burst_, tokens_ + rate_ * static_cast<double>(nowMs - lastMs_) / 1000);
        lastMs_ = nowMs;
        if (tokens_ < amount) return false;
        tokens_ -= amount;
        return true;
    }

  private:
    double rate_, burst_, tokens_;
    uint64_t lastMs_ = 0;
};

// One connection to the service.
struct Session {
    Session(net::PeerId p, std::string addr, double opsPerSecond, double opsBurst,
            double streamBytesPerSecond)
        : peer(p),
          address(std::move(addr)),
          ops(opsPerSecond, opsBurst),
          streamBytes(streamBytesPerSecond, streamBytesPerSecond) {}

    net::PeerId peer;
    std::string address;
    bool welcomed = false;
    std::string appVersion;
    std::string nickname;
    std::string userId;
    net::PropertyMap properties;  // carried into every room
    bool inLobby = false;
    Room* room = nullptr;
    int actor = 0;
    TokenBucket ops;
    TokenBucket streamBytes;
    uint64_t connectedMs = 0;
    uint64_t lastStreamMs = 0;  // last stream batch, or joining the room
    bool closing = false;
    bool passwordCheckRunning = false;
    // With several shards: a stand-in, on the shard that holds the member's room, for a
    // connection another shard hosts; and on the host, the shard of a room held elsewhere (-1:
    // none) with the number of the join that put it there.
    bool mirror = false;
    bool addressCounted = false;  // in the shards' count of connections per address
    int roomShard = -1;
    uint32_t joinSerial = 0;
};

}  // namespace hh::realtime
