#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "platform/net/protocol/Clock.h"
#include "platform/net/protocol/Transport.h"

namespace hh::net {

struct LinkSettings {
    uint32_t latencyMs = 0;     // one way
    double unreliableLoss = 0;  // share of unreliable packets lost, 0..1
    uint32_t timeoutMs = 2000;  // a cut link is noticed after this long, as over UDP
    uint64_t seed = 1;
};

// Server and clients in one process, with no sockets and no threads: packets wait in queues
// until the shared manual clock reaches their delivery time. Deterministic for a given seed.
class MemoryNetwork final : public PacketSink {
  public:
    MemoryNetwork(const Clock& clock, LinkSettings settings = {});
    ~MemoryNetwork() override;

    void attachServer(PacketHandler& server) { server_ = &server; }
    std::unique_ptr<ClientTransport> createClient();

    // Delivers every packet due to the server, then lets it run its timers and flush.
    void pumpServer();

    // The link of this client goes silent in both directions (a dead connection).
    void cut(PeerId peer);
    size_t connectionCount() const { return links_.size(); }
    uint64_t packetsToClients() const { return packetsToClients_; }
    uint64_t bytesToClients() const { return bytesToClients_; }

    void send(PeerId peer, uint8_t channel, std::string_view data, bool reliable) override;
    void disconnect(PeerId peer) override;
    uint32_t roundTripMs(PeerId) const override { return settings_.latencyMs * 2; }

  private:
    friend class MemoryClientTransport;
    struct Packet {
        uint64_t due;
        TransportEvent event;
    };
    struct Link {
        std::deque<Packet> toServer;
        std::deque<Packet> toClient;
        bool serverKnows = false;
        bool cut = false;
        bool closing = false;
        uint64_t cutAt = 0;
        uint64_t closeAt = 0;
    };
    bool lose(bool reliable);
    Link* link(PeerId peer);
    void clientSend(PeerId peer, uint8_t channel, std::string_view data, bool reliable);
    void clientConnect(PeerId peer);
    void clientClose(PeerId peer);
    bool clientPoll(PeerId peer, std::vector<TransportEvent>& out);  // false: link gone

    const Clock& clock_;
    LinkSettings settings_;
    PacketHandler* server_ = nullptr;
    std::mt19937_64 random_;
    std::map<PeerId, Link> links_;
    PeerId nextPeer_ = 1;
    uint64_t packetsToClients_ = 0;
    uint64_t bytesToClients_ = 0;
};

}  // namespace hh::net
