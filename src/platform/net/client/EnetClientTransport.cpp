/*
 * Carries messages over a single ENet peer, with a fresh ENet host for each connection. connect()
 * only starts the handshake; poll() then drives it, turns ENet's events into transport events and
 * adds a silence timeout of its own beside ENet's. Once a Disconnected event is out, the peer is
 * gone but the host stays until disconnect(), connect() or destruction. Traffic counters of
 * finished hosts are added up, so the totals span reconnections.
 */
#include "EnetClientTransport.h"

#include <enet/enet.h>

#include "platform/net/protocol/Protocol.h"

namespace hh::net {

EnetClientTransport::EnetClientTransport(EnetClientOptions options) : options_(options) {
    // Remembered so that connect() refuses to run without ENet and the destructor undoes only a
    // successful start.
    initialised_ = enet_initialize() == 0;
}

EnetClientTransport::~EnetClientTransport() {
    if (host_) enet_host_destroy(host_);
    if (initialised_) enet_deinitialize();
}

bool EnetClientTransport::connect(const std::string& hostName, uint16_t port) {
    if (!initialised_) return false;
    disconnect();
    // No address makes this a client host, with room for one peer and no bandwidth limits.
    host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host_) return false;
    host_->maximumPacketSize = options_.maxPacketBytes;
    ENetAddress address{};
    if (enet_address_set_host(&address, hostName.c_str()) != 0) {
        enet_host_destroy(host_);
        host_ = nullptr;
        return false;
    }
    address.port = port;
    peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
    connected_ = false;
    // A new host counts its datagrams from zero, so the last seen count starts there too.
    received_ = 0;
    lastPollMs_ = enet_time_get();
    if (!peer_) {
        enet_host_destroy(host_);
        host_ = nullptr;
        return false;
    }
    // These limits cover the handshake and are replaced once connected. With 10000 ms ENet may
    // give up from 5 s on and does so by 10 s; the 0 leaves its retry limit at the default.
    enet_peer_timeout(peer_, 0, options_.connectTimeoutMs / 2, options_.connectTimeoutMs);
    enet_peer_ping_interval(peer_, options_.pingIntervalMs);
    return true;
}

void EnetClientTransport::disconnect() {
    if (!host_) return;
    if (peer_) {
        // Tells the server at once without waiting for an answer, and ENet raises no event for it,
        // so the caller gets no Disconnected.
        enet_peer_disconnect_now(peer_, 0);
        peer_ = nullptr;
    }
    connected_ = false;
    // The totals live in the host and have to be saved before it is destroyed.
    bytesSentBefore_ += host_->totalSentData;
    bytesReceivedBefore_ += host_->totalReceivedData;
    datagramsBefore_ += host_->totalSentPackets;
    enet_host_destroy(host_);
    host_ = nullptr;
}

void EnetClientTransport::send(uint8_t channel, std::string_view data, bool reliable) {
    if (!peer_) return;
    ENetPacket* packet =
        enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet owns the packet once it is queued; when queuing fails it is still ours to free.
    if (packet && enet_peer_send(peer_, channel, packet) < 0) enet_packet_destroy(packet);
}

void EnetClientTransport::flushSends() {
    if (host_) enet_host_flush(host_);
}

void EnetClientTransport::poll(std::vector<TransportEvent>& out) {
    if (!host_) return;
    uint32_t now = enet_time_get();
    // With the default of 500, a gap of 700 ms between polls restarts the silence clock, while 16
    // ms frames leave it alone. Unsigned subtraction stays right when the millisecond counter
    // wraps.
    if (now - lastPollMs_ > options_.stallMs) heardMs_ = now;
    lastPollMs_ = now;
    ENetEvent event;
    // The bound keeps a flood of datagrams or a lasting socket error from holding the caller here
    // forever.
    for (int i = 0; i < 10000; ++i) {
        int r = enet_host_service(host_, &event, 0);
        // Watching the datagram count lets bare acknowledgements and pings, which raise no event,
        // count as signs of life.
        if (host_->totalReceivedPackets != received_) {
            received_ = host_->totalReceivedPackets;
            heardMs_ = host_->serviceTime;
        }
        if (r < 0) continue;  // one bad datagram; the connection goes on
        if (r == 0) break;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                enet_peer_timeout(peer_, 0, options_.retransmitGiveUpMs / 2,
                                  options_.retransmitGiveUpMs);
                connected_ = true;
                heardMs_ = host_->serviceTime;
                out.push_back({TransportEvent::Kind::Connected, 0, {}});
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                out.push_back({TransportEvent::Kind::Received, event.channelID,
                               std::string(reinterpret_cast<const char*>(event.packet->data),
                                           event.packet->dataLength)});
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // ENet has already reset the peer, so the pointer is dropped before anyone can
                // send through it.
                peer_ = nullptr;
                connected_ = false;
                out.push_back({TransportEvent::Kind::Disconnected, 0, {}, false, event.data});
                return;
            default:
                break;
        }
    }
    // The signed test covers a heardMs_ slightly ahead of serviceTime: 5 ms ahead would wrap to
    // about 4.29 billion unsigned and look like a long silence.
    if (connected_ && static_cast<int32_t>(host_->serviceTime - heardMs_) > 0 &&
        host_->serviceTime - heardMs_ > options_.timeoutMs) {
        // A reset neither tells the server nor raises an ENet event, so the Disconnected is pushed
        // by hand.
        enet_peer_reset(peer_);
        peer_ = nullptr;
        connected_ = false;
        out.push_back({TransportEvent::Kind::Disconnected, 0, {}, false, 0});
        return;
    }
    // ENet pings only while nothing reliable is outstanding, and its resends back off to
    // seconds apart on a lossy link: the server would hear nothing and give up on us.
    if (connected_ && host_->serviceTime - peer_->lastSendTime >= options_.pingIntervalMs)
        enet_peer_ping(peer_);
    // Sends the ping and whatever was queued since the last flush in this same call.
    enet_host_flush(host_);
}

uint32_t EnetClientTransport::roundTripMs() const {
    return peer_ ? peer_->roundTripTime : 0;
}

uint64_t EnetClientTransport::bytesSent() const {
    // Finished hosts plus the live one, if there is one; the other two totals work alike.
    return bytesSentBefore_ + (host_ ? host_->totalSentData : 0);
}

int EnetClientTransport::socketHandle() const {
    return host_ ? static_cast<int>(host_->socket) : -1;
}

uint64_t EnetClientTransport::bytesReceived() const {
    return bytesReceivedBefore_ + (host_ ? host_->totalReceivedData : 0);
}

uint64_t EnetClientTransport::datagramsSent() const {
    return datagramsBefore_ + (host_ ? host_->totalSentPackets : 0);
}

}  // namespace hh::net
