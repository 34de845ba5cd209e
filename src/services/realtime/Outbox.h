#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/net/protocol/Batching.h"
#include "platform/net/protocol/StreamFraming.h"
#include "platform/net/protocol/Transport.h"

namespace hh::realtime {

// One stream record of a batch being relayed; it points into the received packet.
struct StreamRecordRef {
    uint32_t viewId;
    std::string_view record;
};

struct OutboxStats {
    uint64_t packets = 0;
    uint64_t bytes = 0;
    uint64_t messages = 0;
    uint64_t streamRecords = 0;
};

// Everything the server sends in one pass, gathered per recipient and channel so that one
// recipient's share leaves in as few datagrams as possible.
class Outbox {
  public:
    // Unreliable stream packets stay under one datagram; reliable ones may be fragmented.
    static constexpr size_t kReliablePacketLimit = 32 * 1024;
    static constexpr size_t kStreamPacketLimit = 1150;

    void send(net::PeerId peer, std::string_view message);
    void streamRecords(net::PeerId peer, const std::vector<StreamRecordRef>& records,
                       bool reliable);
    void forget(net::PeerId peer) { peers_.erase(peer); }
    void flush(net::PacketSink& sink);
    const OutboxStats& stats() const { return stats_; }

  private:
    // Stream records for one recipient in the order they came: a reliable record (a settled
    // state) must not overtake an older unreliable one of the same object.
    struct StreamOut {
        std::string message;
        bool messageReliable = false;
        net::StreamRecordAppender framing;
        // The first `used` are closed packets, with their reliability; the buffers are kept.
        std::vector<std::pair<std::string, bool>> packets;
        size_t used = 0;
        void add(uint32_t viewId, std::string_view record, bool reliable);
        void close();
        bool empty() const { return message.empty() && used == 0; }
    };
    struct PeerOut {
        net::PacketBuilder reliable{kReliablePacketLimit};
        StreamOut stream;
    };
    PeerOut& peer(net::PeerId id);

    std::unordered_map<net::PeerId, PeerOut> peers_;
    std::vector<net::PeerId> touched_;
    OutboxStats stats_;
};

}  // namespace hh::realtime
