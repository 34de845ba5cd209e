#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hh::net {

// What a client's connection delivers when polled.
struct TransportEvent {
    enum class Kind { Connected, Disconnected, Received };
    Kind kind = Kind::Received;
    uint8_t channel = 0;
    std::string data;
    bool reliable = false;  // how the sender sent it
    uint32_t reason = 0;    // of a disconnect: the data the other side sent with it
};

// One client connection: real UDP (ENet) or the in-memory network of tests.
class ClientTransport {
  public:
    virtual ~ClientTransport() = default;
    virtual bool connect(const std::string& host, uint16_t port) = 0;
    virtual void disconnect() = 0;
    virtual void send(uint8_t channel, std::string_view data, bool reliable) = 0;
    // Sends at once what send() queued. A transport that sends at once ignores it; one that
    // waits lets a caller's several packets of one frame share datagrams.
    virtual void flushSends() {}
    // Sends what was queued and collects what arrived, without blocking.
    virtual void poll(std::vector<TransportEvent>& out) = 0;
    virtual uint32_t roundTripMs() const = 0;
};

using PeerId = uint32_t;

// The server's side of the network, as the room service sees it.
class PacketSink {
  public:
    virtual ~PacketSink() = default;
    virtual void send(PeerId peer, uint8_t channel, std::string_view data, bool reliable) = 0;
    virtual void disconnect(PeerId peer) = 0;
    virtual uint32_t roundTripMs(PeerId peer) const = 0;
};

class PacketHandler {
  public:
    virtual ~PacketHandler() = default;
    virtual void peerConnected(PeerId peer, std::string address) = 0;
    // `reliable`: the peer sent it reliably (what it causes may deserve the same).
    virtual void peerReceived(PeerId peer, uint8_t channel, std::string_view data,
                              bool reliable) = 0;
    virtual void peerDisconnected(PeerId peer) = 0;
    // Timers and the flush of batched output; called after every pass over incoming traffic.
    virtual void service(uint64_t nowMs) = 0;
};

}  // namespace hh::net
