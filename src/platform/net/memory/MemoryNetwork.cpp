/*
 * Simulates the links between one server and its clients with two timed queues per peer. A client
 * transport pushes packets into its link's server queue, and pumpServer() hands the due ones to
 * the server's handler; the server's sends go into the client queue, which the transport's poll()
 * empties. Delivery depends on the shared clock, so nothing arrives until the clock has reached
 * the due time and the receiving side is pumped or polled. Closing and cutting are states of the
 * link, and they decide when each side learns of the end and when the entry is erased.
 */
#include "MemoryNetwork.h"

namespace hh::net {

// The client's end of a link, holding only a peer id and a reference, so the network must outlive
// it.
class MemoryClientTransport final : public ClientTransport {
  public:
    MemoryClientTransport(MemoryNetwork& network, PeerId peer) : network_(network), peer_(peer) {}
    ~MemoryClientTransport() override { disconnect(); }

    bool connect(const std::string&, uint16_t) override {
        if (connected_) return true;
        connected_ = true;
        network_.clientConnect(peer_);
        return true;
    }
    void disconnect() override {
        if (!connected_) return;
        connected_ = false;
        network_.clientClose(peer_);
    }
    void send(uint8_t channel, std::string_view data, bool reliable) override {
        if (connected_) network_.clientSend(peer_, channel, data, reliable);
    }
    void poll(std::vector<TransportEvent>& out) override {
        // A link that is gone or timed out is reported as one disconnection; clearing connected_
        // keeps later polls from repeating it.
        if (connected_ && !network_.clientPoll(peer_, out)) {
            connected_ = false;
            out.push_back({TransportEvent::Kind::Disconnected, 0, {}});
        }
    }
    uint32_t roundTripMs() const override { return network_.settings_.latencyMs * 2; }

  private:
    MemoryNetwork& network_;
    PeerId peer_;
    bool connected_ = false;
};

MemoryNetwork::MemoryNetwork(const Clock& clock, LinkSettings settings)
    : clock_(clock), settings_(settings), random_(settings.seed) {}

MemoryNetwork::~MemoryNetwork() = default;

std::unique_ptr<ClientTransport> MemoryNetwork::createClient() {
    return std::make_unique<MemoryClientTransport>(*this, nextPeer_++);
}

MemoryNetwork::Link* MemoryNetwork::link(PeerId peer) {
    auto it = links_.find(peer);
    return it == links_.end() ? nullptr : &it->second;
}

bool MemoryNetwork::lose(bool reliable) {
    // The generator advances only for unreliable packets with loss switched on, so reliable
    // traffic does not shift the sequence of losses.
    if (reliable || settings_.unreliableLoss <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(random_) < settings_.unreliableLoss;
}

void MemoryNetwork::clientConnect(PeerId peer) {
    Link& l = links_[peer];
    // Reconnecting under the same peer id starts from a blank link, with no old packets or flags.
    l = Link{};
    uint64_t due = clock_.nowMs() + settings_.latencyMs;
    // With 50 ms latency and a connect at 1000, the server hears of it at 1050 and the client at
    // 1100, a full round trip.
    l.toServer.push_back({due, {TransportEvent::Kind::Connected, 0, {}}});
    l.toClient.push_back({due + settings_.latencyMs, {TransportEvent::Kind::Connected, 0, {}}});
}

void MemoryNetwork::clientClose(PeerId peer) {
    Link* l = link(peer);
    if (!l) return;
    // The server closed first and has been told already, so the entry was waiting only for this
    // client. Otherwise the close queues behind packets sent earlier, which still arrive.
    if (!l->serverKnows && l->closing) {
        links_.erase(peer);
        return;
    }
    l->toClient.clear();
    l->toServer.push_back(
        {clock_.nowMs() + settings_.latencyMs, {TransportEvent::Kind::Disconnected, 0, {}}});
}

void MemoryNetwork::clientSend(PeerId peer, uint8_t channel, std::string_view data, bool reliable) {
    Link* l = link(peer);
    if (!l || l->cut || lose(reliable)) return;
    l->toServer.push_back({clock_.nowMs() + settings_.latencyMs,
                           {TransportEvent::Kind::Received, channel, std::string(data), reliable}});
}

bool MemoryNetwork::clientPoll(PeerId peer, std::vector<TransportEvent>& out) {
    Link* l = link(peer);
    if (!l) return false;
    uint64_t now = clock_.nowMs();
    // A cut goes unnoticed until the timeout: cut at 5000 with 2000 ms, polls succeed through 6999
    // and fail from 7000.
    if (l->cut) return now < l->cutAt + settings_.timeoutMs;
    while (!l->toClient.empty() && l->toClient.front().due <= now) {
        out.push_back(std::move(l->toClient.front().event));
        l->toClient.pop_front();
    }
    return true;
}

void MemoryNetwork::send(PeerId peer, uint8_t channel, std::string_view data, bool reliable) {
    Link* l = link(peer);
    if (!l || l->cut || l->closing || lose(reliable)) return;
    ++packetsToClients_;
    bytesToClients_ += data.size();
    l->toClient.push_back({clock_.nowMs() + settings_.latencyMs,
                           {TransportEvent::Kind::Received, channel, std::string(data)}});
}

void MemoryNetwork::disconnect(PeerId peer) {
    Link* l = link(peer);
    if (!l || l->closing) return;
    // Queued packets still reach the client, then the disconnection.
    l->closing = true;
    l->closeAt = clock_.nowMs();
    l->toClient.push_back(
        {clock_.nowMs() + settings_.latencyMs, {TransportEvent::Kind::Disconnected, 0, {}}});
}

void MemoryNetwork::cut(PeerId peer) {
    if (Link* l = link(peer)) {
        l->cut = true;
        l->cutAt = clock_.nowMs();
        // Packets still in flight are lost too, reliable ones included.
        l->toServer.clear();
        l->toClient.clear();
    }
}

void MemoryNetwork::pumpServer() {
    if (!server_) return;
    uint64_t now = clock_.nowMs();
    // Ended peers are collected first, because erasing from links_ inside the loop would
    // invalidate its iterator.
    std::vector<PeerId> gone;
    for (auto& [peer, l] : links_) {
        while (!l.toServer.empty() && l.toServer.front().due <= now) {
            TransportEvent e = std::move(l.toServer.front().event);
            l.toServer.pop_front();
            switch (e.kind) {
                case TransportEvent::Kind::Connected:
                    l.serverKnows = true;
                    server_->peerConnected(peer, "memory:" + std::to_string(peer));
                    break;
                case TransportEvent::Kind::Received:
                    if (l.serverKnows) server_->peerReceived(peer, e.channel, e.data, e.reliable);
                    break;
                case TransportEvent::Kind::Disconnected:
                    gone.push_back(peer);
                    // Nothing after the client's close is delivered; emptying the queue also ends
                    // the loop.
                    l.toServer.clear();
                    break;
            }
        }
        bool timedOut = l.cut && now >= l.cutAt + settings_.timeoutMs;
        // The server learns of its own close one latency after closeAt. Requiring serverKnows
        // keeps this from firing again on later pumps.
        bool closed =
            l.closing && l.serverKnows && !l.cut && now >= l.closeAt + settings_.latencyMs;
        if (timedOut || closed) gone.push_back(peer);
    }
    for (PeerId peer : gone) {
        auto it = links_.find(peer);
        // A peer can be listed twice in one pass, by its own close and by the test above.
        if (it == links_.end()) continue;
        bool knew = it->second.serverKnows;
        if (it->second.cut || !it->second.closing) {
            links_.erase(it);
        } else {
            it->second.serverKnows = false;
            // Keep the client side until it has read the disconnection.
        }
        // Only a peer that was announced is reported as gone. Its link is by now erased or
        // closing, so replies sent from this callback are dropped.
        if (knew) server_->peerDisconnected(peer);
    }
    server_->service(now);
}

}  // namespace hh::net
