// The realtime client's connection and time: construction and listeners, connecting and
// disconnecting, the pump that receives traffic (holding it while a scene loads), the table
// that routes each incoming message to its handler, and the server clock.
//
// Sections: set-up · connection · pump and dispatch · time.
#include "RealtimeClient.h"

#include <algorithm>

#include "platform/net/protocol/StreamFraming.h"
#include "platform/net/protocol/Wire.h"

namespace hh::net {

namespace {
// Runs the session as a state machine fed by polled transport events: connect() only opens the
// link, the Connected event sends Hello, and Welcome makes the client usable. Received packets are
// split into messages, which are dispatched at once or queued in inbox_ while holding_ is set.
// Dispatch picks a decoder by the first byte, and a decoded message goes to its on() overload.
// Outgoing messages collect in reliableOut_ until flush(), which pump() calls last so that replies
// leave in the same round.
constexpr size_t kMaxIncomingMessage = 1 << 20;
}  // namespace

// ---- Set-up -------------------------------------------------------------------------------

RealtimeClient::RealtimeClient(ClientSettings settings, std::unique_ptr<ClientTransport> transport,
                               const Clock& clock)
    : settings_(std::move(settings)), transport_(std::move(transport)), clock_(clock) {}

// Tells no listener and sends nothing still queued; it only detaches the views from their objects
// and closes the link.
RealtimeClient::~RealtimeClient() {
    for (auto& [id, v] : views_) v.object = nullptr;
    if (transport_) transport_->disconnect();
}

// Keeps a bare pointer, so a listener must be removed before it is destroyed. Adding it twice has
// no effect.
void RealtimeClient::addListener(RealtimeListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
}

void RealtimeClient::removeListener(RealtimeListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void RealtimeClient::log(const std::string& line) {
    if (log_) log_(line);
}

// ---- Connection ---------------------------------------------------------------------------

void RealtimeClient::flush() {
    if (!transport_) return;
    reliableOut_.drain(
        [&](const std::string& packet) { transport_->send(kChannelReliable, packet, true); });
    transport_->flushSends();
}

bool RealtimeClient::connect(const std::string& host, uint16_t port) {
    // Ends a running session first, with its callbacks. A true result means only that the attempt
    // began; the state stays Connecting until Welcome.
    disconnect();
    if (!transport_ || !transport_->connect(host, port)) {
        log("realtime: cannot reach " + host + ":" + std::to_string(port));
        return false;
    }
    state_ = State::Connecting;
    return true;
}

void RealtimeClient::disconnect() {
    if (state_ == State::Disconnected) return;
    flush();
    transport_->disconnect();
    onDisconnected(code::Ok);
}

// Shared end of a session. The state changes before any callback, so listeners already see the
// client as disconnected, and onLeftRoom() comes before onDisconnected().
void RealtimeClient::onDisconnected(int32_t code) {
    bool wasInRoom = state_ == State::InRoom;
    moving_ = false;
    pendingMove_.reset();
    pending_ = Pending::None;
    state_ = State::Disconnected;
    inbox_.clear();
    holding_ = false;
    // The result is thrown away on purpose: messages meant for this server must not reach the next
    // one.
    reliableOut_.take();
    roomList_.clear();
    if (wasInRoom) {
        resetRoom();
        notify([](RealtimeListener& l) { l.onLeftRoom(); });
    }
    timeKnown_ = false;
    notify([code](RealtimeListener& l) { l.onDisconnected(code); });
}

void RealtimeClient::on(msg::Welcome& m) {
    if (state_ != State::Connecting) return;
    userId_ = std::move(m.userId);
    // The echo is the local time sent in Hello, so the handshake itself gives the first clock
    // sample.
    timeSample(m.serverTimeMs, m.echoedClientTimeMs);
    state_ = State::ConnectedToMaster;
    lastPingMs_ = clock_.nowMs();
    // Properties set before connecting travel from now on.
    if (!localProperties_.empty())
        send(
            msg::SetProperties{static_cast<uint8_t>(msg::PropertyScope::Player), localProperties_});
    if (moving_) {
        // The game never saw the first server go: only the room request carries on.
        moving_ = false;
        // Appends the stored bytes directly, since sendRoomRequest() would set requestMoves_ back
        // to zero and lift the limit on moves. The player properties queued above go ahead of the
        // request.
        reliableOut_.append(pendingRequest_);
        return;
    }
    notify([](RealtimeListener& l) { l.onConnectedToMaster(); });
}

void RealtimeClient::on(msg::Refused& m) {
    log("realtime: refused by the server: " + m.message);
    transport_->disconnect();
    onDisconnected(m.code);
}

// ---- Pump and dispatch --------------------------------------------------------------------

void RealtimeClient::pump() {
    // A callback that pumps again would pull packets from under the loop below.
    if (!transport_ || pumping_) return;
    pumping_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{pumping_};
    events_.clear();
    transport_->poll(events_);
    for (auto& e : events_) {
        switch (e.kind) {
            case TransportEvent::Kind::Connected: {
                if (state_ != State::Connecting) break;
                send(msg::Hello{kProtocolVersion, settings_.appVersion, settings_.nickname,
                                settings_.ticket, settings_.guestId, localNow()});
                break;
            }
            case TransportEvent::Kind::Disconnected:
                // A disconnect already handled locally is not reported a second time.
                if (state_ != State::Disconnected) {
                    transport_->disconnect();
                    onDisconnected(disconnectCode(e.reason));
                }
                break;
            case TransportEvent::Kind::Received: {
                bool ok = forEachMessage(e.data, kMaxIncomingMessage, [&](std::string_view m) {
                    // Time samples are taken on arrival, not when a held queue drains.
                    if (static_cast<Op>(static_cast<uint8_t>(m[0])) == Op::Pong) {
                        dispatch(m);
                        return;
                    }
                    // Held traffic queues behind what is already held; the rest is handled
                    // straight from the packet.
                    if (state_ == State::Disconnected || pendingMove_) return;
                    // The inbox can still hold messages after holding_ drops, and a new one must
                    // not overtake them. The queue stores copies because the view points into the
                    // packet.
                    if (holding_ || !inbox_.empty())
                        inbox_.emplace_back(m);
                    else
                        dispatch(m);
                });
                if (!ok) log("realtime: broken packet from the server dropped");
                break;
            }
        }
        // The remaining events belong to a connection that is over or about to be left.
        if (state_ == State::Disconnected || pendingMove_) break;
    }
    // Done outside the loop because it flushes, empties the queues and reconnects the transport.
    if (pendingMove_) moveToServer();
    // holding_ is tested on each pass, as a dispatched message may start another scene load. The
    // message is moved out before dispatch because a handler may clear inbox_.
    while (!holding_ && !inbox_.empty()) {
        std::string m = std::move(inbox_.front());
        inbox_.pop_front();
        dispatch(m);
    }
    uint64_t now = clock_.nowMs();
    if (isConnected() && now - lastPingMs_ >= settings_.pingIntervalMs) {
        lastPingMs_ = now;
        send(msg::Ping{localNow()});
    }
    flush();
}

template <class M>
void RealtimeClient::route(RouteTable& table) {
    // The handler runs only after the whole body has decoded, so a bad message changes nothing
    // through it. It may move fields out of m.
    table[static_cast<uint8_t>(M::kOp)] = [](RealtimeClient& self, std::string_view body) {
        M m;
        if (!decodeMessage(body, m)) return false;
        self.on(m);
        return true;
    };
}

const RealtimeClient::RouteTable& RealtimeClient::routes() {
    // Built once, on first use. Operations without an incoming message keep a null entry, which
    // dispatch() treats as malformed.
    static const RouteTable table = [] {
        RouteTable t{};
        msg::ToClient::forEach(
            [&t](auto* message) { route<std::remove_pointer_t<decltype(message)>>(t); });
        return t;
    }();
    return table;
}

// Takes the same path as a failure sent by the server, so an oversized createRoom() clears
// pending_ and reports onCreateRoomFailed() before it returns.
void RealtimeClient::failLocally(Op op, size_t bytes) {
    msg::OpFailed failure{static_cast<uint8_t>(op), code::TooLarge,
                          "message of " + std::to_string(bytes) + " bytes is over the limit of " +
                              std::to_string(kMaxMessageBytes)};
    on(failure);
}

void RealtimeClient::dispatch(std::string_view message) {
    auto op = static_cast<uint8_t>(message[0]);
    Route route = routes()[op];
    if (route && route(*this, message.substr(1))) return;
    // Without this the join would stay pending, since no other answer to it is handled here.
    if (static_cast<Op>(op) == Op::Joined && state_ != State::InRoom) unreadableSnapshot();
    ++malformedDropped_;
    log("realtime: malformed " + std::string(opName(static_cast<Op>(op))) + " message (" +
        std::to_string(op) + ") from the server dropped");
}

// ---- Time ---------------------------------------------------------------------------------

void RealtimeClient::on(msg::Pong& m) {
    timeSample(m.serverTimeMs, m.echoedClientTimeMs);
}

void RealtimeClient::timeSample(uint32_t serverTime, uint32_t echo) {
    // Unsigned subtraction survives the 32-bit wrap: now 20 and echo 4294967290 give 26.
    int rtt = static_cast<int>(static_cast<uint32_t>(localNow() - echo));
    if (rtt < 0 || rtt > 60000) return;
    // Samples with a short round trip tell the offset best; slow ones only update the RTT.
    if (!timeKnown_ || rtt <= rttMs_ + 20) {
        // Assumes the reply took half the round trip. Server time 5000, echo 1000 and now 1080
        // give rtt 80 and offset 3960, so the server clock reads 5040.
        offsetMs_ = serverTime + static_cast<uint32_t>(rtt / 2) - localNow();
    }
    // Moves an eighth of the way to each new sample: 80 followed by 160 gives 90.
    rttMs_ = timeKnown_ ? (rttMs_ * 7 + rtt) / 8 : rtt;
    timeKnown_ = true;
}

uint32_t RealtimeClient::serverTimeMs() {
    uint32_t t = localNow() + offsetMs_;
    // Never runs backwards when a new sample moves the offset back by a few milliseconds.
    if (timeKnown_ && static_cast<int32_t>(t - lastServerTime_) < 0 &&
        static_cast<int32_t>(lastServerTime_ - t) < 1000)
        return lastServerTime_;
    // A step back of 1000 ms or more is taken as it is, as with a different server's clock.
    lastServerTime_ = t;
    return t;
}

}  // namespace hh::net
