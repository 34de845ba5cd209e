#include "RealtimeClient.h"

#include <algorithm>

#include "platform/net/protocol/StreamFraming.h"
#include "platform/net/protocol/Wire.h"

namespace hh::net {

namespace {
constexpr size_t kStreamPacketLimit = 1150;
constexpr size_t kMaxIncomingMessage = 1 << 20;
}  // namespace

RealtimeClient::RealtimeClient(ClientSettings settings, std::unique_ptr<ClientTransport> transport,
                               const Clock& clock)
    : settings_(std::move(settings)), transport_(std::move(transport)), clock_(clock) {}

RealtimeClient::~RealtimeClient() {
    for (auto& [id, v] : views_) v.object = nullptr;
    if (transport_) transport_->disconnect();
}

void RealtimeClient::addListener(RealtimeListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
}

void RealtimeClient::removeListener(RealtimeListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

template <class Fn>
void RealtimeClient::notify(Fn&& fn) {
    // A listener may remove itself (or another) from inside its callback.
    auto copy = listeners_;
    for (RealtimeListener* l : copy)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(*l);
}

void RealtimeClient::log(const std::string& line) {
    if (log_) log_(line);
}

void RealtimeClient::send(std::string message) {
    reliableOut_.append(message);
}

void RealtimeClient::flush() {
    if (!transport_) return;
    reliableOut_.drain(
        [&](const std::string& packet) { transport_->send(kChannelReliable, packet, true); });
    transport_->flushSends();
}

bool RealtimeClient::connect(const std::string& host, uint16_t port) {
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

void RealtimeClient::onDisconnected(int32_t code) {
    bool wasInRoom = state_ == State::InRoom;
    state_ = State::Disconnected;
    inbox_.clear();
    holding_ = false;
    reliableOut_.take();
    roomList_.clear();
    if (wasInRoom) {
        resetRoom();
        notify([](RealtimeListener& l) { l.onLeftRoom(); });
    }
    timeKnown_ = false;
    notify([code](RealtimeListener& l) { l.onDisconnected(code); });
}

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
                send(WireWriter(static_cast<uint8_t>(Op::Hello))
                         .varint(kProtocolVersion)
                         .str(settings_.appVersion)
                         .str(settings_.nickname)
                         .str(settings_.ticket)
                         .str(settings_.guestId)
                         .u32(localNow())
                         .take());
                break;
            }
            case TransportEvent::Kind::Disconnected:
                if (state_ != State::Disconnected) {
                    transport_->disconnect();
                    onDisconnected(code::Ok);
                }
                break;
            case TransportEvent::Kind::Received: {
                bool ok = forEachMessage(e.data, kMaxIncomingMessage, [&](std::string_view m) {
                    // Time samples are taken on arrival, not when a held queue drains.
                    if (static_cast<Op>(static_cast<uint8_t>(m[0])) == Op::Pong) {
                        WireReader r(m.substr(1));
                        uint32_t echo = r.u32();
                        uint32_t server = r.u32();
                        if (r.ok()) timeSample(server, echo);
                        return;
                    }
                    // Held traffic queues behind what is already held; the rest is handled
                    // straight from the packet.
                    if (state_ == State::Disconnected) return;
                    if (holding_ || !inbox_.empty())
                        inbox_.emplace_back(m);
                    else
                        dispatch(m);
                });
                if (!ok) log("realtime: broken packet from the server dropped");
                break;
            }
        }
        if (state_ == State::Disconnected) break;
    }
    while (!holding_ && !inbox_.empty()) {
        std::string m = std::move(inbox_.front());
        inbox_.pop_front();
        dispatch(m);
    }
    uint64_t now = clock_.nowMs();
    if (isConnected() && now - lastPingMs_ >= settings_.pingIntervalMs) {
        lastPingMs_ = now;
        send(WireWriter(static_cast<uint8_t>(Op::Ping)).u32(localNow()).take());
    }
    flush();
}

void RealtimeClient::timeSample(uint32_t serverTime, uint32_t echo) {
    int rtt = static_cast<int>(static_cast<uint32_t>(localNow() - echo));
    if (rtt < 0 || rtt > 60000) return;
    // Samples with a short round trip tell the offset best; slow ones only update the RTT.
    if (!timeKnown_ || rtt <= rttMs_ + 20) {
        offsetMs_ = serverTime + static_cast<uint32_t>(rtt / 2) - localNow();
    }
    rttMs_ = timeKnown_ ? (rttMs_ * 7 + rtt) / 8 : rtt;
    timeKnown_ = true;
}

uint32_t RealtimeClient::serverTimeMs() {
    uint32_t t = localNow() + offsetMs_;
    // Never runs backwards when a new sample moves the offset back by a few milliseconds.
    if (timeKnown_ && static_cast<int32_t>(t - lastServerTime_) < 0 &&
        static_cast<int32_t>(lastServerTime_ - t) < 1000)
        return lastServerTime_;
    lastServerTime_ = t;
    return t;
}

void RealtimeClient::dispatch(std::string_view message) {
    auto op = static_cast<Op>(static_cast<uint8_t>(message[0]));
    WireReader r(message.substr(1));
    switch (op) {
        case Op::Welcome:
            onWelcome(r);
            break;
        case Op::Refused: {
            int32_t code = static_cast<int32_t>(r.varint32());
            std::string text = r.str();
            log("realtime: refused by the server: " + text);
            transport_->disconnect();
            onDisconnected(code);
            break;
        }
        case Op::LobbyJoined:
            state_ = State::InLobby;
            roomList_.clear();
            notify([](RealtimeListener& l) { l.onJoinedLobby(); });
            break;
        case Op::LobbyLeft:
            if (state_ == State::InLobby) state_ = State::ConnectedToMaster;
            roomList_.clear();
            notify([](RealtimeListener& l) { l.onLeftLobby(); });
            break;
        case Op::RoomList:
            onRoomList(r);
            break;
        case Op::OpFailed:
            onOpFailed(r);
            break;
        case Op::Joined:
            onJoined(r);
            break;
        case Op::Left:
            onLeft();
            break;
        case Op::PlayerJoined: {
            PlayerInfo p;
            p.actor = static_cast<int>(r.varint32());
            p.nickname = r.str();
            p.userId = r.str();
            Value props = r.value();
            if (!r.ok() || !inRoom()) break;
            if (props.map()) p.properties = *props.map();
            players_.push_back(p);
            // The newcomer knows nothing yet: the next record of every owned view is full, and
            // a settled view sends its reliable copy again.
            for (auto& [id, v] : views_) {
                v.encoder.requestFull();
                v.quiet = false;
            }
            notify([&](RealtimeListener& l) { l.onPlayerEnteredRoom(p); });
            break;
        }
        case Op::PlayerLeft: {
            int actor = static_cast<int>(r.varint32());
            auto it = std::find_if(players_.begin(), players_.end(),
                                   [&](const PlayerInfo& p) { return p.actor == actor; });
            if (it == players_.end()) break;
            PlayerInfo gone = *it;
            players_.erase(it);
            notify([&](RealtimeListener& l) { l.onPlayerLeftRoom(gone); });
            break;
        }
        case Op::PropertiesChanged: {
            r.varint32();  // sender
            int actor = static_cast<int>(r.varint32());
            Value props = r.value();
            if (!r.ok() || !props.map() || !inRoom()) break;
            auto merge = [](PropertyMap& into, const PropertyMap& changes) {
                for (const auto& [k, v] : changes)
                    if (v.isNull())
                        into.erase(k);
                    else
                        into.insert_or_assign(k, v);
            };
            if (actor == 0) {
                merge(roomProperties_, *props.map());
                notify([&](RealtimeListener& l) { l.onRoomPropertiesChanged(*props.map()); });
            } else {
                for (auto& p : players_)
                    if (p.actor == actor) {
                        merge(p.properties, *props.map());
                        notify([&](RealtimeListener& l) {
                            l.onPlayerPropertiesChanged(p, *props.map());
                        });
                        break;
                    }
            }
            break;
        }
        case Op::MasterChanged: {
            int actor = static_cast<int>(r.varint32());
            if (!r.ok() || !inRoom()) break;
            master_ = actor;
            for (auto& [id, v] : views_)
                if (v.owner < 0 && v.object) v.object->ownerChanged(actor);
            notify([actor](RealtimeListener& l) { l.onMasterClientSwitched(actor); });
            break;
        }
        case Op::RpcEvent:
            onRpc(r);
            break;
        case Op::Instantiated:
            onInstantiated(r);
            break;
        case Op::Destroyed: {
            uint32_t root = r.varint32();
            if (r.ok()) removeGroup(root, true);
            break;
        }
        case Op::OwnerChanged: {
            r.varint32();  // sender
            uint32_t view = r.varint32();
            int owner = static_cast<int>(r.varint32());
            if (r.ok()) setOwnerLocal(view, owner);
            break;
        }
        case Op::StreamRelay:
            onStreamRelay(r);
            break;
        case Op::SceneChanged: {
            std::string scene = r.str();
            if (!r.ok() || !inRoom()) break;
            roomScene_ = scene;
            if (settings_.autoSceneSync && host_) {
                dropInstantiatedViews();
                holding_ = true;
                host_->loadScene(scene);
            }
            break;
        }
        case Op::Kicked: {
            int32_t code = static_cast<int32_t>(r.varint32());
            std::string reason = r.str();
            notify([&](RealtimeListener& l) { l.onKicked(code, reason); });
            break;
        }
        case Op::FriendsInfo: {
            uint64_t n = r.varint();
            std::vector<FriendInfo> friends;
            for (uint64_t i = 0; i < n && r.ok(); ++i) {
                FriendInfo f;
                f.userId = r.str();
                f.online = r.u8() != 0;
                f.room = r.str();
                friends.push_back(std::move(f));
            }
            if (r.ok()) notify([&](RealtimeListener& l) { l.onFriendList(friends); });
            break;
        }
        case Op::VoteKickProgress: {
            int voter = static_cast<int>(r.varint32());
            int target = static_cast<int>(r.varint32());
            int agreed = static_cast<int>(r.varint32());
            int needed = static_cast<int>(r.varint32());
            std::string reason = r.str();
            if (r.ok())
                notify([&](RealtimeListener& l) {
                    l.onVoteKickProgress(voter, target, agreed, needed, reason);
                });
            break;
        }
        case Op::VoteKickEnded: {
            int voter = static_cast<int>(r.varint32());
            int target = static_cast<int>(r.varint32());
            bool banned = r.u8() != 0;
            if (r.ok())
                notify([&](RealtimeListener& l) { l.onVoteKickEnded(voter, target, banned); });
            break;
        }
        case Op::ReplayEnd:
            break;
        default:
            log("realtime: unknown message " + std::to_string(message[0] & 0xff));
            break;
    }
}

void RealtimeClient::onWelcome(WireReader& r) {
    userId_ = r.str();
    uint32_t serverTime = r.u32();
    uint32_t echo = r.u32();
    if (!r.ok()) return;
    timeSample(serverTime, echo);
    state_ = State::ConnectedToMaster;
    lastPingMs_ = clock_.nowMs();
    // Properties set before connecting travel from now on.
    if (!localProperties_.empty())
        send(WireWriter(static_cast<uint8_t>(Op::SetProperties))
                 .u8(1)
                 .value(Value(localProperties_))
                 .take());
    notify([](RealtimeListener& l) { l.onConnectedToMaster(); });
}

void RealtimeClient::onRoomList(WireReader& r) {
    bool full = r.u8() != 0;
    uint64_t n = r.varint();
    std::vector<RoomListEntry> changes;
    for (uint64_t i = 0; i < n && r.ok(); ++i) {
        RoomListEntry e;
        e.name = r.str();
        e.playerCount = r.u8();
        e.maxPlayers = r.u8();
        uint8_t flags = r.u8();
        Value props = r.value();
        e.open = flags & kRoomOpen;
        e.visible = flags & kRoomVisible;
        e.removed = flags & kRoomRemoved;
        e.needsCode = flags & kRoomNeedsCode;
        if (props.map()) e.properties = *props.map();
        changes.push_back(std::move(e));
    }
    if (!r.ok() || state_ != State::InLobby) return;
    if (full) roomList_.clear();
    for (const auto& e : changes) {
        if (e.removed || !e.open || !e.visible)
            roomList_.erase(e.name);
        else
            roomList_[e.name] = e;
    }
    notify([&](RealtimeListener& l) { l.onRoomListUpdate(changes); });
}

void RealtimeClient::onOpFailed(WireReader& r) {
    auto op = static_cast<Op>(r.u8());
    int32_t code = static_cast<int32_t>(r.varint32());
    std::string message = r.str();
    if (!r.ok()) return;
    Pending pending = pending_;
    if (op == Op::CreateRoom || op == Op::JoinRoom || op == Op::JoinRandom) {
        pending_ = Pending::None;
        if (state_ == State::Joining) state_ = State::ConnectedToMaster;
    }
    if (op == Op::CreateRoom && pending == Pending::Create)
        notify([&](RealtimeListener& l) { l.onCreateRoomFailed(code, message); });
    else if (op == Op::JoinRoom && pending == Pending::Join)
        notify([&](RealtimeListener& l) { l.onJoinRoomFailed(code, message); });
    else if (op == Op::JoinRandom && pending == Pending::JoinRandom)
        notify([&](RealtimeListener& l) { l.onJoinRandomFailed(code, message); });
    else
        log("realtime: " + std::string(opName(op)) + " failed (" + std::to_string(code) +
            "): " + message);
    notify([&](RealtimeListener& l) { l.onOperationFailed(op, code, message); });
}

void RealtimeClient::onJoined(WireReader& r) {
    std::string name = r.str();
    int me = static_cast<int>(r.varint32());
    int master = static_cast<int>(r.varint32());
    int limit = r.u8();
    r.u8();  // flags
    std::string scene = r.str();
    Value props = r.value();
    uint64_t n = r.varint();
    std::vector<PlayerInfo> players;
    for (uint64_t i = 0; i < n && r.ok(); ++i) {
        PlayerInfo p;
        p.actor = static_cast<int>(r.varint32());
        p.nickname = r.str();
        p.userId = r.str();
        Value pp = r.value();
        if (pp.map()) p.properties = *pp.map();
        p.isLocal = p.actor == me;
        players.push_back(std::move(p));
    }
    uint64_t owned = r.varint();
    std::vector<std::pair<uint32_t, int>> sceneOwners;
    for (uint64_t i = 0; i < owned && r.ok(); ++i) {
        uint32_t view = r.varint32();
        sceneOwners.emplace_back(view, static_cast<int>(r.varint32()));
    }
    if (!r.ok()) {
        log("realtime: malformed room snapshot");
        return;
    }
    Pending pending = pending_;
    pending_ = Pending::None;
    state_ = State::InRoom;
    roomName_ = name;
    actor_ = me;
    master_ = master;
    roomLimit_ = limit;
    roomScene_ = scene;
    roomProperties_ = props.map() ? *props.map() : PropertyMap{};
    players_ = std::move(players);
    roomList_.clear();
    nextViewNumber_ = 1;
    for (auto& [id, v] : views_) {
        v.encoder.reset();
        v.decoder = StreamDecoder();
    }
    for (auto& [view, owner] : sceneOwners) setOwnerLocal(view, owner);
    // The replay that follows waits until the room's scene exists here.
    if (settings_.autoSceneSync && host_ && !scene.empty() && host_->activeScene() != scene) {
        dropInstantiatedViews();
        holding_ = true;
        host_->loadScene(scene);
    }
    if (pending == Pending::Create) notify([](RealtimeListener& l) { l.onCreatedRoom(); });
    notify([](RealtimeListener& l) { l.onJoinedRoom(); });
}

void RealtimeClient::onLeft() {
    if (state_ != State::InRoom) return;
    resetRoom();
    state_ = State::ConnectedToMaster;
    notify([](RealtimeListener& l) { l.onLeftRoom(); });
    // Back on the master server: the lobby flow starts again from here.
    notify([](RealtimeListener& l) { l.onConnectedToMaster(); });
}

void RealtimeClient::resetRoom() {
    dropInstantiatedViews();
    for (auto& [id, v] : views_) v.owner = -1;
    players_.clear();
    roomProperties_.clear();
    roomName_.clear();
    roomScene_.clear();
    actor_ = 0;
    master_ = 0;
    holding_ = false;
}

void RealtimeClient::dropInstantiatedViews() {
    for (auto it = views_.begin(); it != views_.end();)
        it = it->first >= kViewIdsPerActor ? views_.erase(it) : std::next(it);
    groups_.clear();
}

void RealtimeClient::joinLobby() {
    if (isConnected() && !inRoom() && !inLobby())
        send(std::string(1, static_cast<char>(Op::JoinLobby)));
}

void RealtimeClient::leaveLobby() {
    if (inLobby()) send(std::string(1, static_cast<char>(Op::LeaveLobby)));
}

void RealtimeClient::createRoom(const std::string& name, const RoomCreateOptions& o) {
    if (!isConnected() || inRoom() || pending_ != Pending::None) return;
    pending_ = Pending::Create;
    send(WireWriter(static_cast<uint8_t>(Op::CreateRoom))
             .str(name)
             .u8(o.maxPlayers)
             .u8((o.open ? kRoomOpen : 0) | (o.visible ? kRoomVisible : 0))
             .value(Value(o.properties))
             .value(Value::stringArray(o.lobbyKeys))
             .take());
}

void RealtimeClient::joinRoom(const std::string& name, const std::string& code) {
    if (!isConnected() || inRoom() || pending_ != Pending::None) return;
    pending_ = Pending::Join;
    send(WireWriter(static_cast<uint8_t>(Op::JoinRoom)).str(name).str(code).take());
}

void RealtimeClient::joinRandomRoom(const PropertyMap& expected, uint8_t maxPlayers) {
    if (!isConnected() || inRoom() || pending_ != Pending::None) return;
    pending_ = Pending::JoinRandom;
    send(WireWriter(static_cast<uint8_t>(Op::JoinRandom))
             .value(Value(expected))
             .u8(maxPlayers)
             .take());
}

void RealtimeClient::leaveRoom() {
    if (inRoom()) send(std::string(1, static_cast<char>(Op::LeaveRoom)));
}

const PlayerInfo* RealtimeClient::player(int actor) const {
    for (const auto& p : players_)
        if (p.actor == actor) return &p;
    return nullptr;
}

void RealtimeClient::setRoomProperties(const PropertyMap& changes) {
    if (!inRoom() || changes.empty()) return;
    for (const auto& [k, v] : changes)
        if (v.isNull())
            roomProperties_.erase(k);
        else
            roomProperties_.insert_or_assign(k, v);
    send(WireWriter(static_cast<uint8_t>(Op::SetProperties)).u8(0).value(Value(changes)).take());
}

void RealtimeClient::setLocalPlayerProperties(const PropertyMap& changes) {
    for (const auto& [k, v] : changes)
        if (v.isNull())
            localProperties_.erase(k);
        else
            localProperties_.insert_or_assign(k, v);
    for (auto& p : players_)
        if (p.actor == actor_) p.properties = localProperties_;
    if (isConnected())
        send(
            WireWriter(static_cast<uint8_t>(Op::SetProperties)).u8(1).value(Value(changes)).take());
}

void RealtimeClient::rpc(uint32_t viewId, const std::string& method, RpcTarget target,
                         Value::Array args, bool replaceCached) {
    if (!inRoom()) return;
    uint8_t targetByte = static_cast<uint8_t>(target) | (replaceCached ? kRpcReplaceFlag : 0);
    std::string message = WireWriter(static_cast<uint8_t>(Op::Rpc))
                              .u8(targetByte)
                              .varint(viewId)
                              .str(method)
                              .value(Value(args))
                              .take();
    send(std::move(message));
    if (target == RpcTarget::All || target == RpcTarget::AllBuffered) {
        auto it = views_.find(viewId);
        if (it != views_.end() && it->second.object) {
            const PlayerInfo* me = localPlayer();
            RpcSender sender{actor_, me ? me->nickname : settings_.nickname, userId_};
            it->second.object->receiveRpc(method, args, sender);
        }
    }
}

void RealtimeClient::onRpc(WireReader& r) {
    int senderActor = static_cast<int>(r.varint32());
    uint32_t viewId = r.varint32();
    std::string method = r.str(256);
    Value args = r.value();
    if (!r.ok() || !inRoom()) return;
    auto it = views_.find(viewId);
    if (it == views_.end() || !it->second.object) {
        log("realtime: call " + method + " for missing view " + std::to_string(viewId));
        return;
    }
    RpcSender sender{senderActor, {}, {}};
    if (const PlayerInfo* p = player(senderActor)) {
        sender.nickname = p->nickname;
        sender.userId = p->userId;
    }
    static const Value::Array kNoArgs;
    it->second.object->receiveRpc(method, args.array() ? *args.array() : kNoArgs, sender);
}

uint32_t RealtimeClient::allocateViewId() {
    for (uint32_t tries = 0; tries < kViewIdsPerActor; ++tries) {
        uint32_t n = nextViewNumber_;
        nextViewNumber_ = nextViewNumber_ % (kViewIdsPerActor - 1) + 1;
        uint32_t id = static_cast<uint32_t>(actor_) * kViewIdsPerActor + n;
        if (!views_.count(id)) return id;
    }
    return 0;
}

uint32_t RealtimeClient::instantiate(const std::string& templateName, Float3 position,
                                     float rotation, const Value& data, bool roomOwned) {
    if (!inRoom() || !host_) return 0;
    if (roomOwned && !isMasterClient()) {
        log("realtime: room-owned objects are created by the master client only");
        return 0;
    }
    std::vector<NetworkedObject*> objects =
        host_->createObject(templateName, position, rotation, data);
    if (objects.empty()) return 0;
    std::vector<uint32_t> ids;
    for (NetworkedObject* o : objects) {
        uint32_t id = allocateViewId();
        if (id == 0) {
            log("realtime: no free view id");
            for (uint32_t v : ids) views_.erase(v);
            if (!ids.empty()) host_->destroyObject(ids.front());
            return 0;
        }
        ViewRecord& rec = views_[id];
        rec.object = o;
        rec.creator = actor_;
        rec.owner = roomOwned ? master_ : actor_;
        rec.roomOwned = roomOwned;
        ids.push_back(id);
    }
    for (uint32_t id : ids) views_[id].root = ids.front();
    groups_[ids.front()] = ids;
    for (size_t i = 0; i < ids.size(); ++i) objects[i]->attached(ids[i]);
    WireWriter w(static_cast<uint8_t>(Op::Instantiate));
    w.str(templateName).varint(ids.size());
    for (uint32_t id : ids) w.varint(id);
    w.f32(position.x).f32(position.y).f32(position.z).f32(rotation);
    w.u8(roomOwned ? kInstantiateRoomOwned : 0).value(data);
    send(w.take());
    return ids.front();
}

void RealtimeClient::onInstantiated(WireReader& r) {
    int creator = static_cast<int>(r.varint32());
    std::string templateName = r.str(256);
    uint64_t n = r.varint();
    std::vector<std::pair<uint32_t, int>> ids;
    for (uint64_t i = 0; i < n && i < 256 && r.ok(); ++i) {
        uint32_t id = r.varint32();
        ids.emplace_back(id, static_cast<int>(r.varint32()));
    }
    Float3 position{r.f32(), r.f32(), r.f32()};
    float rotation = r.f32();
    bool roomOwned = r.u8() & kInstantiateRoomOwned;
    Value data = r.value();
    if (!r.ok() || ids.empty() || !host_ || !inRoom()) return;
    std::vector<NetworkedObject*> objects =
        host_->createObject(templateName, position, rotation, data);
    if (objects.size() != ids.size())
        log("realtime: template " + templateName + " has " + std::to_string(objects.size()) +
            " views, the creator's had " + std::to_string(ids.size()));
    std::vector<uint32_t> group;
    for (size_t i = 0; i < ids.size(); ++i) {
        ViewRecord& rec = views_[ids[i].first];
        rec.object = i < objects.size() ? objects[i] : nullptr;
        rec.root = ids.front().first;
        rec.creator = creator;
        rec.owner = ids[i].second;
        rec.roomOwned = roomOwned;
        group.push_back(ids[i].first);
        if (rec.object) rec.object->attached(ids[i].first);
    }
    groups_[ids.front().first] = std::move(group);
}

bool RealtimeClient::destroy(uint32_t viewId) {
    uint32_t root = rootOf(viewId);
    if (!inRoom() || root == 0 || root < kViewIdsPerActor) return false;
    if (ownerOf(root) != actor_) {
        log("realtime: only the owner destroys a networked object");
        return false;
    }
    send(WireWriter(static_cast<uint8_t>(Op::Destroy)).varint(root).take());
    removeGroup(root, true);
    return true;
}

void RealtimeClient::removeGroup(uint32_t root, bool destroyObject) {
    auto g = groups_.find(root);
    if (g == groups_.end()) return;
    std::vector<uint32_t> views = std::move(g->second);
    groups_.erase(g);
    for (uint32_t v : views) views_.erase(v);
    if (destroyObject && host_) host_->destroyObject(root);
}

void RealtimeClient::registerSceneView(NetworkedObject& object, uint32_t viewId) {
    if (viewId == 0 || viewId >= kViewIdsPerActor) {
        log("realtime: scene view ids run from 1 to " + std::to_string(kViewIdsPerActor - 1));
        return;
    }
    ViewRecord& rec = views_[viewId];
    rec.object = &object;
    rec.root = viewId;
    object.attached(viewId);
}

void RealtimeClient::unregisterView(uint32_t viewId, const NetworkedObject& object) {
    auto it = views_.find(viewId);
    if (it != views_.end() && it->second.object == &object) it->second.object = nullptr;
    if (it != views_.end() && viewId < kViewIdsPerActor) views_.erase(it);
}

int RealtimeClient::ownerOf(uint32_t viewId) const {
    auto it = views_.find(viewId);
    if (it == views_.end()) return viewId < kViewIdsPerActor && viewId > 0 ? master_ : 0;
    return it->second.owner < 0 ? master_ : it->second.owner;
}

int RealtimeClient::creatorOf(uint32_t viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? 0 : it->second.creator;
}

bool RealtimeClient::isRoomOwned(uint32_t viewId) const {
    auto it = views_.find(viewId);
    return it != views_.end() && it->second.roomOwned;
}

uint32_t RealtimeClient::rootOf(uint32_t viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? 0 : it->second.root;
}

void RealtimeClient::setOwnerLocal(uint32_t viewId, int owner) {
    auto it = views_.find(viewId);
    if (it == views_.end()) {
        if (viewId == 0 || viewId >= kViewIdsPerActor) return;
        it = views_.emplace(viewId, ViewRecord{}).first;  // a scene view not built yet
        it->second.root = viewId;
    }
    ViewRecord& rec = it->second;
    if (rec.owner == owner) return;
    rec.owner = owner;
    rec.encoder.reset();
    rec.decoder = StreamDecoder();
    rec.lastSent.clear();
    rec.quiet = false;
    if (rec.object) rec.object->ownerChanged(owner);
}

void RealtimeClient::transferOwnership(uint32_t viewId, int newOwner) {
    if (!inRoom() || !player(newOwner)) return;
    if (viewId >= kViewIdsPerActor && !views_.count(viewId)) return;
    setOwnerLocal(viewId, newOwner);
    send(WireWriter(static_cast<uint8_t>(Op::TransferOwnership))
             .varint(viewId)
             .varint(static_cast<uint32_t>(newOwner))
             .take());
}

void RealtimeClient::setMasterClientToSelf() {
    if (!inRoom() || isMasterClient()) return;
    send(WireWriter(static_cast<uint8_t>(Op::SetMaster))
             .varint(static_cast<uint32_t>(master_))
             .take());
}

void RealtimeClient::loadLevel(const std::string& scene) {
    if (inRoom() && settings_.autoSceneSync) {
        if (!isMasterClient()) {
            // The room's scene is the master's; a joiner's own request does not override it.
            log("realtime: level load " + scene + " ignored, the room plays " + roomScene_);
            return;
        }
        if (scene != roomScene_) {
            roomScene_ = scene;
            dropInstantiatedViews();
            send(WireWriter(static_cast<uint8_t>(Op::LoadScene)).str(scene).take());
        }
    }
    if (host_) host_->loadScene(scene);
}

void RealtimeClient::sceneLoaded(const std::string& scene) {
    if (holding_ && scene == roomScene_) holding_ = false;
}

void RealtimeClient::onStreamRelay(WireReader& r) {
    forEachStreamRecord(r.rest(), [&](uint32_t viewId, std::string_view record) {
        auto it = views_.find(viewId);
        if (it == views_.end() || !it->second.object || isMine(viewId)) return;
        if (!it->second.decoder.decode(record)) return;
        StreamReader reader(it->second.decoder.slots());
        it->second.object->readStream(reader);
    });
}

void RealtimeClient::sendTick() {
    uint64_t now = clock_.nowMs();
    uint64_t interval =
        settings_.sendRate > 0 ? 1000 / static_cast<uint64_t>(settings_.sendRate) : 0;
    if (!inRoom() || holding_ || interval == 0 ||
        (lastSendTickMs_ != 0 && now - lastSendTickMs_ < interval)) {
        flush();
        return;
    }
    // Keep the cadence even when frames do not fall on the interval.
    lastSendTickMs_ = lastSendTickMs_ == 0 || now - lastSendTickMs_ > 2 * interval
                          ? now
                          : lastSendTickMs_ + interval;
    struct Batch {
        std::string message;
        StreamRecordAppender framing;
        bool reliable;
    };
    Batch batches[2] = {{{}, {}, true}, {{}, {}, false}};
    auto sendBatch = [&](Batch& b) {
        if (b.message.empty()) return;
        PacketBuilder packet(SIZE_MAX);
        packet.append(b.message);
        for (auto& p : packet.take()) transport_->send(kChannelStream, p, b.reliable);
        b.message.clear();
    };
    auto append = [&](Batch& b, uint32_t viewId, const std::string& rec) {
        if (!b.message.empty() &&
            b.message.size() + b.framing.sizeOf(viewId, rec.size()) > kStreamPacketLimit)
            sendBatch(b);
        if (b.message.empty()) {
            b.message.push_back(static_cast<char>(Op::StreamBatch));
            b.framing.restart();
        }
        streamBytesSent_ += b.framing.append(b.message, viewId, rec);
        ++streamRecordsSent_;
    };
    streamWriter_.clear();
    std::string record;
    for (auto& [id, v] : views_) {
        if (!v.object || ownerOf(id) != actor_) continue;
        SendMode mode = v.object->sendMode();
        if (mode == SendMode::Off) continue;
        streamWriter_.clear();
        v.object->writeStream(streamWriter_);
        if (streamWriter_.slots().empty()) continue;
        record.clear();
        if (mode == SendMode::UnreliableOnChange && streamWriter_.slots() == v.lastSent) {
            if (v.quiet) continue;
            // The state has settled: one reliable full copy, then silence.
            v.encoder.encode(streamWriter_.slots(), record, true);
            append(batches[0], id, record);
            v.quiet = true;
            continue;
        }
        v.quiet = false;
        v.encoder.encode(streamWriter_.slots(), record);
        append(batches[1], id, record);
        // The writer's old contents are cleared on the next use; swapping spares a copy.
        v.lastSent.swap(streamWriter_.slots());
    }
    // Calls and properties first, then the streams; one flush sends them together.
    reliableOut_.drain(
        [&](const std::string& packet) { transport_->send(kChannelReliable, packet, true); });
    for (auto& b : batches) sendBatch(b);
    transport_->flushSends();
}

void RealtimeClient::findFriends(const std::vector<std::string>& userIds) {
    if (!isConnected() || userIds.empty()) return;
    send(WireWriter(static_cast<uint8_t>(Op::FindFriends))
             .value(Value::stringArray(userIds))
             .take());
}

void RealtimeClient::moderatorKick(const std::string& password, int actor) {
    if (!inRoom()) return;
    send(WireWriter(static_cast<uint8_t>(Op::ModeratorKick))
             .str(password)
             .varint(static_cast<uint32_t>(actor))
             .take());
}

void RealtimeClient::startVoteKick(int actor, const std::string& reason) {
    if (!inRoom()) return;
    send(WireWriter(static_cast<uint8_t>(Op::VoteKickStart))
             .varint(static_cast<uint32_t>(actor))
             .str(reason)
             .take());
}

void RealtimeClient::agreeVoteKick(int voter) {
    if (!inRoom()) return;
    send(WireWriter(static_cast<uint8_t>(Op::VoteKickAgree))
             .varint(static_cast<uint32_t>(voter))
             .take());
}

}  // namespace hh::net
