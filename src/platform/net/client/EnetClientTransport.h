#pragma once

#include <memory>

#include "platform/net/protocol/Transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace hh::net {

struct EnetClientOptions {
    // A server is dead after this long without a single datagram from it. ENet's own limit
    // counts only acknowledgements and gives up on the first reliable message that a lossy
    // link keeps losing, so it gets the longer time below.
    uint32_t timeoutMs = 2000;
    uint32_t retransmitGiveUpMs = 10000;
    // A pause of our own longer than this (a level loading) restarts the silence clock: the
    // server's datagrams waited in the socket, and what counts is silence while we listened.
    uint32_t stallMs = 500;
    // A handshake gets longer: a server taking a burst of connections answers late, and two
    // seconds leave ENet time for a single resend of a lost request.
    uint32_t connectTimeoutMs = 10000;
    uint32_t pingIntervalMs = 500;
    uint32_t maxPacketBytes = 1 << 20;
};

// One UDP connection to a room server through ENet.
class EnetClientTransport final : public ClientTransport {
  public:
    explicit EnetClientTransport(EnetClientOptions options = {});
    ~EnetClientTransport() override;
    EnetClientTransport(const EnetClientTransport&) = delete;
    EnetClientTransport& operator=(const EnetClientTransport&) = delete;

    bool connect(const std::string& host, uint16_t port) override;
    void disconnect() override;
    // Queued until flushSends() or the next poll(), so that what one frame sends shares
    // datagrams.
    void send(uint8_t channel, std::string_view data, bool reliable) override;
    void flushSends() override;
    void poll(std::vector<TransportEvent>& out) override;
    uint32_t roundTripMs() const override;

    uint64_t bytesSent() const;
    uint64_t bytesReceived() const;
    uint64_t datagramsSent() const;
    // The UDP socket, for callers that wait on many connections at once; -1 when closed.
    int socketHandle() const;

  private:
    EnetClientOptions options_;
    bool initialised_ = false;
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    uint64_t bytesSentBefore_ = 0, datagramsBefore_ = 0, bytesReceivedBefore_ = 0;
    uint32_t received_ = 0;  // ENet's datagram count at the last look
    uint32_t heardMs_ = 0, lastPollMs_ = 0;
    bool connected_ = false;
};

}  // namespace hh::net
