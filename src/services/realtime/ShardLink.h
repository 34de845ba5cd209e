#pragma once

#include <cstddef>
#include <vector>

#include "ShardHub.h"
#include "platform/net/protocol/Transport.h"

namespace hh::realtime {

// One shard's way out: its own connections go to its own host, others' to their host shard,
// and items for other shards wait until the end of the pass, when each goes as one batch.
class ShardLink final : public net::PacketSink {
  public:
    ShardLink(ShardHub& hub, size_t shard, net::PacketSink& local)
        : hub_(hub), shard_(shard), local_(local), out_(hub.size()) {}

    void send(net::PeerId peer, uint8_t channel, std::string_view data, bool reliable) override;
    void disconnect(net::PeerId peer) override;
    uint32_t roundTripMs(net::PeerId peer) const override;

    void post(size_t shard, ShardItem item);
    void flush();
    size_t shard() const { return shard_; }
    ShardHub& hub() { return hub_; }
    net::PacketSink& local() { return local_; }

  private:
    ShardHub& hub_;
    size_t shard_;
    net::PacketSink& local_;
    std::vector<std::vector<ShardItem>> out_;
};

}  // namespace hh::realtime
