#include "EnetServerHost.h"

#include <enet/enet.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstring>

#include <ctime>

#include "EnetSocketHooks.h"
#include "platform/net/protocol/Protocol.h"

namespace hh::realtime {

namespace {

// ENet's global initialisation only counts calls; every host pairs one with its deinitialise.
struct EnetLibrary {
    bool ok = enet_initialize() == 0;
    ~EnetLibrary() {
        if (ok) enet_deinitialize();
    }
};

std::string addressText(const ENetAddress& a) {
    char ip[64] = {};
    enet_address_get_host_ip(&a, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(a.port);
}

uint64_t monotonicUs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// What one ENet service call reads at most (its receive loop's fixed bound).
constexpr size_t kDatagramsPerRead = 256;
// Datagrams in a pass from which the next pass waits out the minimum interval.
constexpr size_t kBusyPass = 8;

uint64_t realtimeUs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000 + static_cast<uint64_t>(t.tv_nsec) / 1000;
}

// ENet's receive hook has no user pointer; the host being serviced on this thread stands in
// for it, set only for the length of its own service call.
thread_local EnetServerHost* servicing = nullptr;

struct ServicingScope {
    explicit ServicingScope(EnetServerHost* h) : previous(servicing) { servicing = h; }
    ~ServicingScope() { servicing = previous; }
    EnetServerHost* previous;
};

net::PeerId peerIdOf(ENetPeer* p) {
    return static_cast<net::PeerId>(reinterpret_cast<uintptr_t>(p->data));
}

}  // namespace

EnetServerHost::EnetServerHost(const ServerSettings& settings, LogSink log)
    : settings_(settings), log_(std::move(log)) {}

EnetServerHost::~EnetServerHost() {
    if (host_) {
        host_->peerCount = allocatedPeers_;
        enet_host_destroy(host_);
        enet_deinitialize();
    }
}

void EnetServerHost::setShard(size_t index, size_t count) {
    nextPeer_ = static_cast<net::PeerId>(index + 1);
    peerStep_ = static_cast<net::PeerId>(count);
    sharedPort_ = count > 1;
    firstOfShared_ = sharedPort_ && index == 0;
}

namespace {

// The first socket of a shared port must find it free: a socket that shares a port joins any
// other sharing socket of the same user there (another server, another test) without a word,
// and an ephemeral port may be one of those. A plain bind tells, and picks port 0's number.
bool probeFreePort(uint32_t host, uint16_t& port) {
    int probe = socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = host;
    socklen_t size = sizeof a;
    bool ok = bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
              getsockname(probe, reinterpret_cast<sockaddr*>(&a), &size) == 0;
    if (ok) port = ntohs(a.sin_port);
    close(probe);
    return ok;
}

}  // namespace

bool EnetServerHost::start(std::string& error) {
    if (enet_initialize() != 0) {
        error = "ENet could not be initialised";
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, settings_.bind.c_str()) != 0) {
        error = "bad bind address " + settings_.bind;
        enet_deinitialize();
        return false;
    }
    address.port = settings_.port;
    // ENet binds its socket itself, before an option could ask to share the port; a host
    // that shares it is made unbound and bound here.
    host_ = enet_host_create(sharedPort_ ? nullptr : &address, settings_.maxPeers,
                             net::kChannelCount, 0, 0);
    if (host_ && firstOfShared_ && !probeFreePort(address.host, address.port)) {
        enet_host_destroy(host_);
        host_ = nullptr;
    }
    if (host_ && sharedPort_) {
        int on = 1;
        sockaddr_in bound{};
        bound.sin_family = AF_INET;
        bound.sin_port = htons(address.port);
        bound.sin_addr.s_addr = address.host;  // ENet keeps it in network order
        socklen_t size = sizeof bound;
        if (setsockopt(host_->socket, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
            bind(host_->socket, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
            getsockname(host_->socket, reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
            enet_host_destroy(host_);
            host_ = nullptr;
        } else {
            host_->address.host = bound.sin_addr.s_addr;
            host_->address.port = ntohs(bound.sin_port);
        }
    }
    if (!host_) {
        error = "cannot listen on " + settings_.bind + ":" + std::to_string(settings_.port);
        enet_deinitialize();
        return false;
    }
    host_->maximumPacketSize = settings_.maxPacketBytes;
    host_->maximumWaitingData = settings_.maxWaitingDataBytes;
    host_->duplicatePeers = settings_.peersPerAddress;
    host_->intercept = &EnetServerHost::interceptArrival;
    // ENet asks for 256 KB; a busy pass on a shared core outlasts that at a few thousand
    // clients, and the kernel then drops datagrams that ENet has to resend much later.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF,
                           static_cast<int>(settings_.socketReceiveBytes));
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF,
                           static_cast<int>(settings_.socketSendBytes));
    // ENet's get_option knows no buffer sizes; the kernel is asked directly.
    int receive = 0, send = 0;
    socklen_t length = sizeof receive;
    getsockopt(host_->socket, SOL_SOCKET, SO_RCVBUF, &receive, &length);
    length = sizeof send;
    getsockopt(host_->socket, SOL_SOCKET, SO_SNDBUF, &send, &length);
    batch_ = std::make_unique<DatagramBatch>(host_->socket);
    if (!batch_->enableArrivalStamps() && log_)
        log_("enet: the kernel gives no receive stamps; the relay delay is not measured");
    allocatedPeers_ = host_->peerCount;
    fitPeerWindow(0);
    queuedBytes_.assign(allocatedPeers_, 0);
    handshakeSeenMs_.assign(allocatedPeers_, 0);
    heardMs_.assign(allocatedPeers_, 0);
    if (log_)
        log_("enet: socket buffers " + std::to_string(receive) + " bytes in, " +
             std::to_string(send) + " bytes out");
    return true;
}

uint16_t EnetServerHost::boundPort() const {
    return host_ ? host_->address.port : 0;
}

void EnetServerHost::servicePass(net::PacketHandler& handler, uint32_t timeoutMs, uint64_t nowMs) {
    if (!host_) return;
    uint64_t sinceLast = monotonicUs() - lastPassUs_;
    // A server that shares its thread (the game's own) pauses with it, and hears nothing then.
    // A gap between passes of a quarter of the dead-peer time means it was not listening.
    if (lastPassUs_ != 0 && sinceLast > uint64_t{settings_.peerTimeoutMs} * 250) stalled_ = true;
    paceBusyPasses();
    lastPassUs_ = monotonicUs();
    ENetEvent event;
    arrivals_.clear();
    readInPass_ = 0;
    ServicingScope scope(this);
    BatchedSocketScope batched(*batch_);
    uint32_t sentBefore = host_->totalSentPackets;  // acknowledgements included
    DatagramBatch::Counts callsBefore = batch_->counts();
    // A service call reads what has arrived, up to 256 datagrams, and sends what is due; the
    // events it queued are then taken one by one. Every call walks all peer slots, so another
    // call follows only when the last one stopped at the limit. One that stopped at a connect
    // or disconnect leaves the rest for the next pass, which then does not wait: datagrams the
    // batch already holds are work the socket's readiness no longer shows.
    // The wait is ours, not ENet's: ENet would go on waiting after a datagram that causes no
    // event (an acknowledgement) and hold up the flush of what came before it.
    pollfd readable[2] = {{static_cast<int>(host_->socket), POLLIN, 0}, {wake_, POLLIN, 0}};
    poll(readable, wake_ >= 0 ? 2 : 1, batch_->holdsReceived() ? 0 : static_cast<int>(timeoutMs));
    int result = serviceReads(&event);
    size_t readBefore = 0;
    uint64_t passStart = monotonicUs();
    int budget = 100000;
    while (budget-- > 0) {
        if (result > 0) {
            handleEvent(handler, &event);
        } else if (result < 0) {
            // ENet 1.3.17 returns an error for one oversized or broken datagram and would
            // stop a naive loop; the datagram is gone, the host is fine.
            ++serviceErrors_;
            if (log_ && (serviceErrors_ < 10 || serviceErrors_ % 1000 == 0))
                log_("enet: service error " + std::to_string(serviceErrors_) +
                     " (a bad datagram was dropped); serving on");
        } else {
            break;
        }
        result = enet_host_check_events(host_, &event);
        if (result == 0 && readInPass_ - readBefore >= kDatagramsPerRead) {
            readBefore = readInPass_;
            result = serviceReads(&event);
        }
    }
    handler.service(nowMs);
    sweep(handler);
    enet_host_flush(host_);
    batch_->flush();
    stats_.datagramsOut += host_->totalSentPackets - sentBefore;
    stats_.receiveCalls += batch_->counts().receiveCalls - callsBefore.receiveCalls;
    stats_.sendCalls += batch_->counts().sendCalls - callsBefore.sendCalls;
    uint64_t done = monotonicUs();
    uint64_t doneStamp = realtimeUs();
    lastPassReceived_ = readInPass_;
    if (readInPass_ <= 1) {
        double took = static_cast<double>(done - lastPassUs_);
        fixedPassUs_ = fixedPassUs_ == 0 ? took : fixedPassUs_ * 0.9 + took * 0.1;
    }
    ++stats_.passes;
    stats_.received += readInPass_;
    if (readInPass_ != 0) stats_.busiestPassUs = std::max(stats_.busiestPassUs, done - passStart);
    for (uint64_t t : arrivals_) stats_.relay.add(doneStamp > t ? doneStamp - t : 0);
}

int EnetServerHost::serviceReads(void* event) {
    // Lost reliable messages are resent from the walks of a full service call; ENet's resend
    // times are many milliseconds, so a full call every few of them loses nothing.
    constexpr uint64_t kFullServiceEveryUs = 5000;
    uint64_t now = monotonicUs();
    auto* e = static_cast<ENetEvent*>(event);
    if (now - lastFullServiceUs_ >= kFullServiceEveryUs) {
        lastFullServiceUs_ = now;
        return enet_host_service(host_, e, 0);
    }
    ReadWithoutWalks reads(host_->peerCount);
    return enet_host_service(host_, e, 0);
}

void EnetServerHost::paceBusyPasses() {
    // Only a busy server waits: a quiet one answers at once, and its passes are cheap anyway.
    // The wait keeps the fixed part of passes to a tenth of the thread: passes as short as
    // their slot walks are few when there are few clients, and the wait shrinks with them.
    constexpr double kFixedShare = 0.1;
    if (lastPassReceived_ < kBusyPass || settings_.minPassIntervalUs == 0) return;
    uint64_t interval = std::min<uint64_t>(settings_.minPassIntervalUs,
                                           static_cast<uint64_t>(fixedPassUs_ / kFixedShare));
    stats_.paceUs = interval;
    uint64_t sinceLast = monotonicUs() - lastPassUs_;
    if (sinceLast >= interval) return;
    timespec pause{0, static_cast<long>((interval - sinceLast) * 1000)};
    nanosleep(&pause, nullptr);
}

int EnetServerHost::interceptArrival(_ENetHost*, _ENetEvent*) {
    if (servicing) servicing->noteArrival();
    return 0;  // ENet handles the datagram as usual
}

void EnetServerHost::noteArrival() {
    ++readInPass_;
    // The header's peer id is the slot ENet assigned; a connect request carries none yet.
    if (host_->receivedDataLength >= 2) {
        uint16_t id = static_cast<uint16_t>(host_->receivedData[0] << 8 | host_->receivedData[1]) &
                      ENET_PROTOCOL_MAXIMUM_PEER_ID;
        // A connect request may take a slot: one more inside the walked window for each keeps
        // a burst of them from finding the window full.
        if (id == ENET_PROTOCOL_MAXIMUM_PEER_ID && host_->peerCount < allocatedPeers_)
            ++host_->peerCount;
        if (id < host_->peerCount) {
            const ENetPeer& peer = host_->peers[id];
            if (peer.address.host == host_->receivedAddress.host &&
                peer.address.port == host_->receivedAddress.port)
                heardMs_[id] = host_->serviceTime;
        }
    }
    // The kernel's stamp came with the datagram, in its control message.
    if (batch_->arrivalUs() != 0) arrivals_.push_back(batch_->arrivalUs());
}

void EnetServerHost::handleEvent(net::PacketHandler& handler, void* raw) {
    auto& event = *static_cast<ENetEvent*>(raw);
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            net::PeerId id = nextPeer_;
            nextPeer_ += peerStep_;
            // Wrapped: start again from this host's first id.
            if (nextPeer_ <= id) nextPeer_ = (id - 1) % peerStep_ + 1;
            event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
            peers_[id] = event.peer;
            // ENet gives up on a reliable message only after the longer time; a peer that
            // delivers nothing at all for peerTimeoutMs is dropped by the sweep.
            enet_peer_timeout(event.peer, 0, settings_.retransmitGiveUpMs / 2,
                              settings_.retransmitGiveUpMs);
            enet_peer_ping_interval(event.peer, settings_.pingIntervalMs);
            handler.peerConnected(id, addressText(event.peer->address));
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            net::PeerId id = peerIdOf(event.peer);
            if (peers_.count(id))
                handler.peerReceived(
                    id, event.channelID,
                    std::string_view(reinterpret_cast<const char*>(event.packet->data),
                                     event.packet->dataLength),
                    (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0);
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            net::PeerId id = peerIdOf(event.peer);
            if (peers_.erase(id)) handler.peerDisconnected(id);
            event.peer->data = nullptr;
            break;
        }
        default:
            break;
    }
}

namespace {

void packetFreed(ENetPacket* packet) {
    *static_cast<uint64_t*>(packet->userData) -= packet->dataLength;
}

void blockPacketFreed(ENetPacket* packet) {
    auto* block = static_cast<PacketBlocks::Block*>(packet->userData);
    *block->queued -= packet->dataLength;
    block->owner->give(block);
}

}  // namespace

void EnetServerHost::send(net::PeerId peer, uint8_t channel, std::string_view data, bool reliable) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) return;
    uint64_t& queued = queuedBytes_[static_cast<size_t>(it->second - host_->peers)];
    if (queued + data.size() > settings_.maxQueuedBytesPerPeer) {
        // Buffering without end for a consumer that does not keep up would hold the memory
        // of everything it was ever sent.
        if (std::find(overflowed_.begin(), overflowed_.end(), peer) == overflowed_.end())
            overflowed_.push_back(peer);
        return;
    }
    enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = nullptr;
    if (data.size() <= PacketBlocks::kBytes) {
        PacketBlocks::Block* block = blocks_.take();
        std::memcpy(block->bytes, data.data(), data.size());
        block->queued = &queued;
        packet =
            enet_packet_create(block->bytes, data.size(), flags | ENET_PACKET_FLAG_NO_ALLOCATE);
        if (!packet) {
            blocks_.give(block);
            return;
        }
        packet->userData = block;
        packet->freeCallback = &blockPacketFreed;
    } else {
        packet = enet_packet_create(data.data(), data.size(), flags);
        if (!packet) return;
        packet->userData = &queued;
        packet->freeCallback = &packetFreed;
    }
    queued += data.size();
    if (enet_peer_send(it->second, channel, packet) < 0) enet_packet_destroy(packet);
}

void EnetServerHost::disconnect(net::PeerId peer) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) return;
    enet_peer_disconnect_later(it->second, net::kDisconnectByServer);
}

void EnetServerHost::shutdown(net::PacketHandler& handler, uint32_t waitMs) {
    if (!host_) return;
    handler.service(host_->serviceTime);
    for (auto& [id, peer] : peers_) enet_peer_disconnect(peer, net::kDisconnectShutdown);
    enet_host_flush(host_);
    uint64_t until = monotonicUs() + uint64_t{waitMs} * 1000;
    ENetEvent event;
    while (!peers_.empty() && monotonicUs() < until) {
        int r = enet_host_service(host_, &event, 10);
        if (r > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT) {
            net::PeerId id = peerIdOf(event.peer);
            if (peers_.erase(id)) handler.peerDisconnected(id);
        } else if (r > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        }
    }
}

void EnetServerHost::drop(net::PacketHandler& handler, net::PeerId id, uint32_t code) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    ENetPeer* peer = it->second;
    peers_.erase(it);
    enet_peer_disconnect_now(peer, code);
    peer->data = nullptr;
    handler.peerDisconnected(id);
}

void EnetServerHost::sweep(net::PacketHandler& handler) {
    for (net::PeerId id : overflowed_) {
        ++droppedSlow_;
        if (log_) log_("enet: dropping connection " + std::to_string(id) + ": too far behind");
        drop(handler, id, net::kDisconnectTooSlow);
    }
    overflowed_.clear();
    uint32_t now = host_->serviceTime;
    if (stalled_) {
        // What peers sent during our own pause has just been read; silence counts afresh.
        std::fill(heardMs_.begin(), heardMs_.end(), now);
        stalled_ = false;
    }
    if (now - lastSweepMs_ < 50) return;
    lastSweepMs_ = now;
    size_t highestInUse = 0;
    for (size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer* peer = &host_->peers[i];
        if (peer->state != ENET_PEER_STATE_DISCONNECTED) highestInUse = i;
        if (peer->state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT ||
            peer->state == ENET_PEER_STATE_CONNECTION_PENDING) {
            // A handshake never finished holds a slot of the server and of its address. One
            // whose client is still sending (its answer lost on a lossy link) is given time.
            if (handshakeSeenMs_[i] == 0) handshakeSeenMs_[i] = uint64_t{now} + 1;
            uint64_t since = uint64_t{now} + 1 - handshakeSeenMs_[i];
            uint32_t heard = heardMs_[i];
            if (static_cast<int32_t>(now - heard) >= 0 && uint64_t{now - heard} < since)
                since = now - heard;
            if (since >= settings_.handshakeTimeoutMs) {
                ++handshakesExpired_;
                enet_peer_reset(peer);
                handshakeSeenMs_[i] = 0;
            }
            continue;
        }
        handshakeSeenMs_[i] = 0;
        if (peer->state != ENET_PEER_STATE_CONNECTED || !peer->data) continue;
        // ENet pings only while nothing reliable is outstanding, and its resends back off to
        // seconds apart on a lossy link: the peer would hear nothing and give up on us.
        if (now - peer->lastSendTime >= settings_.pingIntervalMs) enet_peer_ping(peer);
        uint32_t heard = lastHeardMs(i);
        if (now - heard > settings_.peerTimeoutMs && static_cast<int32_t>(now - heard) > 0) {
            ++droppedSilent_;
            if (log_)
                log_("enet: dropping connection " + std::to_string(peerIdOf(peer)) +
                     ": nothing heard for " + std::to_string(now - heard) + " ms");
            drop(handler, peerIdOf(peer), net::kDisconnectTimeout);
        }
    }
    fitPeerWindow(highestInUse);
}

void EnetServerHost::fitPeerWindow(size_t highestInUse) {
    // ENet walks host->peerCount slots on every service and flush, in use or not, and gives a
    // new connection the first free one; slots past the last in use need no walk as long as
    // free ones stay inside for the connections that arrive before the next fit (each connect
    // request widens the window by one).
    constexpr size_t kFreeSlots = 64;
    host_->peerCount = std::min(allocatedPeers_, highestInUse + 1 + kFreeSlots);
}

uint32_t EnetServerHost::lastHeardMs(size_t slot) const {
    // A slot's stamp may be left from an earlier occupant; ENet's connect time is newer then.
    uint32_t ours = heardMs_[slot], enets = host_->peers[slot].lastReceiveTime;
    return static_cast<int32_t>(ours - enets) > 0 ? ours : enets;
}

uint32_t EnetServerHost::roundTripMs(net::PeerId peer) const {
    auto it = peers_.find(peer);
    return it == peers_.end() ? 0 : it->second->roundTripTime;
}

uint64_t EnetServerHost::datagramsSent() const {
    return host_ ? host_->totalSentPackets : 0;
}
uint64_t EnetServerHost::bytesSent() const {
    return host_ ? host_->totalSentData : 0;
}

}  // namespace hh::realtime
