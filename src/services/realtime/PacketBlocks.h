#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hh::realtime {

// Buffers for the bytes of outgoing ENet packets of up to a datagram, kept by one host and
// used again: a pass sends thousands of packets, and glibc merges all its small free chunks
// before it hands out a buffer of a kilobyte or more, on every such request.
class PacketBlocks {
  public:
    static constexpr size_t kBytes = 1280;  // a stream packet and its framing
    struct Block {
        PacketBlocks* owner;
        uint64_t* queued;  // the peer's count of bytes handed to ENet
        unsigned char bytes[kBytes];
    };

    // A block lent out until give() takes it back (ENet's packet holds it meanwhile).
    Block* take();
    void give(Block* block);

  private:
    static constexpr size_t kKeptFree = 4096;
    std::vector<std::unique_ptr<Block>> free_;
};

}  // namespace hh::realtime
