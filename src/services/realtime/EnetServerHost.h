#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "DatagramBatch.h"
#include "DelayHistogram.h"
#include "PacketBlocks.h"
#include "ServerSettings.h"
#include "platform/net/protocol/Transport.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace hh::realtime {

// The UDP side of the room service, on ENet with limits tightened from its defaults (which
// allow 32 MB packets and thousands of peers per address).
class EnetServerHost final : public net::PacketSink {
  public:
    using LogSink = std::function<void(std::string_view)>;

    EnetServerHost(const ServerSettings& settings, LogSink log);
    ~EnetServerHost() override;
    EnetServerHost(const EnetServerHost&) = delete;
    EnetServerHost& operator=(const EnetServerHost&) = delete;

    // One of `count` hosts on the same port (the kernel spreads the clients over them); ids
    // of its connections are dealt out in turn with the others'. Before start().
    void setShard(size_t index, size_t count);
    // A descriptor whose readiness also ends the wait of a pass (another shard's news).
    void setWakeHandle(int fd) { wake_ = fd; }

    bool start(std::string& error);
    uint16_t boundPort() const;

    // One pass: waits up to `timeoutMs` for traffic, hands everything that arrived to the
    // handler, then lets it flush. A failing service call is logged and the pass goes on.
    void servicePass(net::PacketHandler& handler, uint32_t timeoutMs, uint64_t nowMs);

    void send(net::PeerId peer, uint8_t channel, std::string_view data, bool reliable) override;
    void disconnect(net::PeerId peer) override;
    uint32_t roundTripMs(net::PeerId peer) const override;

    // What the passes since the last reset did. `relay` holds, for every datagram received,
    // the time from its arrival at the socket (the kernel's receive stamp) to the end of the
    // flush of the pass that handled it: the delay the relay adds, waiting in the socket
    // queue included.
    struct PassStats {
        uint64_t passes = 0, received = 0;
        uint64_t datagramsOut = 0;
        uint64_t receiveCalls = 0, sendCalls = 0;  // system calls that moved datagrams
        uint64_t paceUs = 0;  // the shortest time between busy passes, as last worked out
        uint64_t busiestPassUs = 0;
        DelayHistogram relay;
    };
    const PassStats& passStats() const { return stats_; }
    void resetPassStats() { stats_ = PassStats(); }

    // Tells every connection the server is going and waits up to `waitMs` for them to hear it.
    void shutdown(net::PacketHandler& handler, uint32_t waitMs);

    uint64_t serviceErrors() const { return serviceErrors_; }
    uint64_t datagramsSent() const;
    uint64_t bytesSent() const;

    uint64_t droppedSlow() const { return droppedSlow_; }
    uint64_t droppedSilent() const { return droppedSilent_; }
    uint64_t handshakesExpired() const { return handshakesExpired_; }

  private:
    void handleEvent(net::PacketHandler& handler, void* event);
    // One ENet service call that reads what has arrived; most skip ENet's slot walks (the
    // pass's flush sends what they would have).
    int serviceReads(void* event);
    // Waits before a pass so that passes are not so frequent that their fixed part (ENet walks
    // every peer slot two or three times) outweighs the traffic.
    void paceBusyPasses();
    // Keeps ENet's walks to the slots in use, with room above them for new connections.
    void fitPeerWindow(size_t highestInUse);
    // Drops what must go: connections silent past the timeout, consumers too slow for their
    // queue, and handshakes left unfinished.
    void sweep(net::PacketHandler& handler);
    void drop(net::PacketHandler& handler, net::PeerId id, uint32_t code);

    ServerSettings settings_;
    LogSink log_;
    // Before host_: the host's packets give their blocks back when ENet frees them.
    PacketBlocks blocks_;
    _ENetHost* host_ = nullptr;
    std::unique_ptr<DatagramBatch> batch_;
    size_t allocatedPeers_ = 0;  // ENet's slots; it walks host_->peerCount of them
    std::unordered_map<net::PeerId, _ENetPeer*> peers_;
    net::PeerId nextPeer_ = 1;
    net::PeerId peerStep_ = 1;
    bool sharedPort_ = false;
    bool firstOfShared_ = false;
    bool stalled_ = false;
    int wake_ = -1;
    uint64_t serviceErrors_ = 0;
    uint64_t lastPassUs_ = 0;
    uint64_t lastFullServiceUs_ = 0;
    size_t lastPassReceived_ = 0;
    // The cost of a pass that carries (almost) no traffic, smoothed: what every pass spends
    // before any datagram counts.
    double fixedPassUs_ = 0;
    PassStats stats_;
    std::vector<uint64_t> arrivals_;  // µs stamps of the datagrams read in the current pass
    size_t readInPass_ = 0;
    // By peer slot: bytes handed to ENet and not yet freed by it (sent, or acknowledged when
    // reliable), and when an unfinished handshake was first seen (ms, 0: none).
    std::vector<uint64_t> queuedBytes_;
    std::vector<uint64_t> handshakeSeenMs_;
    // By peer slot: ENet's clock when the last datagram of any kind came from it. ENet itself
    // only counts acknowledgements, which a lossy link loses with the message they answer.
    std::vector<uint32_t> heardMs_;
    std::vector<net::PeerId> overflowed_;
    uint32_t lastSweepMs_ = 0;
    uint64_t droppedSlow_ = 0, droppedSilent_ = 0, handshakesExpired_ = 0;

    static int interceptArrival(_ENetHost* host, _ENetEvent* event);
    void noteArrival();
    // The later of our own stamp and ENet's last acknowledgement for the slot.
    uint32_t lastHeardMs(size_t slot) const;
};

}  // namespace hh::realtime
