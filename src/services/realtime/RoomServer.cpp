#include "RoomServer.h"

#include <chrono>
#include <random>

#include "PasswordHash.h"
#include "platform/net/protocol/Batching.h"
#include "platform/net/protocol/Protocol.h"
#include "platform/net/protocol/SessionTicket.h"

namespace hh::realtime {

using net::Op;
using net::Value;
using net::WireReader;
using net::WireWriter;

namespace {

int64_t unixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string randomGuestId() {
    std::random_device device;
    std::string bytes(16, '\0');
    for (auto& c : bytes) c = static_cast<char>(device() & 0xff);
    return "guest-" + net::toHex(bytes);
}

}  // namespace

RoomServer::RoomServer(ServerSettings settings, net::PacketSink& sink, const net::Clock& clock,
                       LogSink log)
    : settings_(std::move(settings)),
      sink_(sink),
      clock_(clock),
      log_(std::move(log)),
      startMs_(clock.nowMs()),
      ctx_{settings_,
           outbox_,
           stats_,
           [this](std::string_view t) { logLine(t); },
           [this](Room& r) { roomChanged(r); },
           clock.nowMs()} {}

RoomServer::~RoomServer() = default;

void RoomServer::logLine(std::string_view text) {
    if (log_) log_(text);
}

uint32_t RoomServer::serverTimeMs() const {
    return static_cast<uint32_t>(settings_.serverTimeStartMs + (clock_.nowMs() - startMs_));
}

const Room* RoomServer::findRoom(const std::string& appVersion, const std::string& name) const {
    auto it = rooms_.find({appVersion, name});
    return it == rooms_.end() ? nullptr : it->second.get();
}

void RoomServer::peerConnected(net::PeerId peer, std::string address) {
    sessions_[peer] =
        std::make_unique<Session>(peer, std::move(address), settings_.messagesPerSecond,
                                  settings_.messageBurst, settings_.streamBytesPerSecond);
}

void RoomServer::peerDisconnected(net::PeerId peer) {
    auto it = sessions_.find(peer);
    if (it == sessions_.end()) return;
    Session& s = *it->second;
    if (Room* room = s.room) {
        room->leave(s);
        closeIfEmpty(room);
    }
    leaveLobby(s);
    auto range = byUser_.equal_range(s.userId);
    for (auto u = range.first; u != range.second; ++u)
        if (u->second == &s) {
            byUser_.erase(u);
            break;
        }
    outbox_.forget(peer);
    sessions_.erase(it);
}

void RoomServer::peerReceived(net::PeerId peer, uint8_t channel, std::string_view data,
                              bool reliable) {
    auto it = sessions_.find(peer);
    if (it == sessions_.end()) return;
    ctx_.nowMs = clock_.nowMs();
    Session& s = *it->second;
    if (data.size() > settings_.maxPacketBytes) {
        ++stats_.droppedOversized;
        return;
    }
    bool framed = net::forEachMessage(data, settings_.maxMessageBytes, [&](std::string_view m) {
        // The session may be gone after a message that disconnected it.
        if (sessions_.count(peer)) handle(s, channel, m, reliable);
    });
    if (!framed) ++stats_.droppedMalformed;
}

void RoomServer::refuse(Session& s, int32_t code, std::string_view message) {
    outbox_.send(s.peer, WireWriter(static_cast<uint8_t>(Op::Refused))
                             .varint(static_cast<uint32_t>(code))
                             .str(message)
                             .take());
    outbox_.flush(sink_);
    sink_.disconnect(s.peer);
}

void RoomServer::fail(Session& s, Op op, int32_t code, std::string_view message) {
    outbox_.send(s.peer, WireWriter(static_cast<uint8_t>(Op::OpFailed))
                             .u8(static_cast<uint8_t>(op))
                             .varint(static_cast<uint32_t>(code))
                             .str(message)
                             .take());
}

void RoomServer::handle(Session& s, uint8_t channel, std::string_view message, bool reliable) {
    auto op = static_cast<Op>(static_cast<uint8_t>(message[0]));
    bool stream = op == Op::StreamBatch;
    bool allowed = stream ? s.streamBytes.take(static_cast<double>(message.size()), ctx_.nowMs)
                          : s.ops.take(1, ctx_.nowMs);
    if (!allowed) {
        ++stats_.droppedFlood;
        if (ctx_.nowMs - lastDropLogMs_ >= 1000) {
            lastDropLogMs_ = ctx_.nowMs;
            logLine("flood: dropping traffic of " + s.address + " (" +
                    std::to_string(stats_.droppedFlood) + " dropped so far)");
        }
        return;
    }
    if ((channel == net::kChannelStream) != stream) {
        ++stats_.droppedMalformed;
        return;
    }
    WireReader r(message.substr(1));
    if (!s.welcomed) {
        if (op == Op::Hello)
            hello(s, r);
        else
            ++stats_.droppedNotAllowed;
        return;
    }
    Room* room = s.room;
    switch (op) {
        case Op::Ping: {
            uint32_t echo = r.u32();
            outbox_.send(
                s.peer,
                WireWriter(static_cast<uint8_t>(Op::Pong)).u32(echo).u32(serverTimeMs()).take());
            return;
        }
        case Op::JoinLobby:
            joinLobby(s);
            return;
        case Op::LeaveLobby:
            leaveLobby(s);
            return;
        case Op::CreateRoom:
            createRoom(s, r);
            return;
        case Op::JoinRoom:
            joinRoom(s, r);
            return;
        case Op::JoinRandom:
            joinRandom(s, r);
            return;
        case Op::LeaveRoom:
            leaveRoom(s);
            return;
        case Op::SetProperties:
            setProperties(s, r);
            return;
        case Op::FindFriends:
            findFriends(s, r);
            return;
        default:
            break;
    }
    if (!room) {
        ++stats_.droppedNotAllowed;
        return;
    }
    switch (op) {
        case Op::Rpc:
            room->rpc(s, r);
            break;
        case Op::Instantiate:
            room->instantiate(s, r);
            break;
        case Op::Destroy: {
            uint32_t view = r.varint32();
            if (r.ok()) room->destroy(s, view);
            break;
        }
        case Op::TransferOwnership: {
            uint32_t view = r.varint32();
            uint32_t owner = r.varint32();
            if (r.ok()) room->transferOwnership(s, view, static_cast<int>(owner));
            break;
        }
        case Op::SetMaster: {
            uint32_t expected = r.varint32();
            if (r.ok()) room->setMaster(s, static_cast<int>(expected));
            break;
        }
        case Op::StreamBatch:
            // A settled state is sent reliably; it reaches the others the same way.
            room->streamBatch(s, r.rest(), reliable);
            break;
        case Op::LoadScene: {
            std::string scene = r.str(settings_.maxNameBytes * 2);
            if (r.ok()) room->loadScene(s, scene);
            break;
        }
        case Op::ModeratorKick:
            moderatorKick(s, r);
            break;
        case Op::VoteKickStart: {
            uint32_t target = r.varint32();
            std::string reason = r.str(1024);
            if (r.ok()) room->startVoteKick(s, static_cast<int>(target), reason);
            break;
        }
        case Op::VoteKickAgree: {
            uint32_t voter = r.varint32();
            if (r.ok()) room->agreeVoteKick(s, static_cast<int>(voter));
            break;
        }
        default:
            ++stats_.droppedMalformed;
            break;
    }
    if (!r.ok()) ++stats_.droppedMalformed;
    closeIfEmpty(room);
}

void RoomServer::hello(Session& s, WireReader& r) {
    uint64_t protocol = r.varint();
    std::string appVersion = r.str(settings_.maxNameBytes);
    std::string nickname = r.str(settings_.maxNameBytes);
    std::string ticket = r.str(4096);
    std::string guestId = r.str(settings_.maxNameBytes);
    uint32_t clientTime = r.u32();
    if (!r.ok()) {
        ++stats_.droppedMalformed;
        refuse(s, net::code::InvalidOperation, "malformed hello");
        return;
    }
    if (protocol != net::kProtocolVersion) {
        refuse(s, net::code::ProtocolMismatch, "protocol version differs");
        return;
    }
    if (!ticket.empty()) {
        auto t = net::verifyTicket(ticket, settings_.ticketSecret, unixSeconds());
        if (!t) {
            refuse(s, net::code::InvalidTicket, "session ticket refused");
            return;
        }
        s.userId = t->userId;
        s.nickname = t->nickname.empty() ? nickname : t->nickname;
    } else if (settings_.allowGuests) {
        s.userId = guestId.empty() ? randomGuestId() : guestId;
        s.nickname = nickname;
    } else {
        refuse(s, net::code::InvalidTicket, "a session ticket is required");
        return;
    }
    s.appVersion = appVersion;
    s.welcomed = true;
    byUser_.emplace(s.userId, &s);
    outbox_.send(s.peer, WireWriter(static_cast<uint8_t>(Op::Welcome))
                             .str(s.userId)
                             .u32(serverTimeMs())
                             .u32(clientTime)
                             .take());
}

void RoomServer::joinLobby(Session& s) {
    if (s.room) return;
    s.inLobby = true;
    lobbies_[s.appVersion].insert(s.peer);
    outbox_.send(s.peer, std::string(1, static_cast<char>(Op::LobbyJoined)));
    // A fresh full list.
    WireWriter w(static_cast<uint8_t>(Op::RoomList));
    size_t count = 0;
    WireWriter entries;
    for (const auto& [key, room] : rooms_)
        if (key.first == s.appVersion && room->visible()) {
            room->writeListEntry(entries, false);
            ++count;
        }
    w.u8(1).varint(count).raw(entries.bytes());
    outbox_.send(s.peer, w.take());
}

void RoomServer::leaveLobby(Session& s) {
    if (!s.inLobby) return;
    s.inLobby = false;
    auto it = lobbies_.find(s.appVersion);
    if (it != lobbies_.end()) it->second.erase(s.peer);
    outbox_.send(s.peer, std::string(1, static_cast<char>(Op::LobbyLeft)));
}

void RoomServer::enter(Session& s, Room& room) {
    if (s.inLobby) {
        auto it = lobbies_.find(s.appVersion);
        if (it != lobbies_.end()) it->second.erase(s.peer);
        s.inLobby = false;
    }
    room.join(s);
}

void RoomServer::createRoom(Session& s, WireReader& r) {
    RoomOptions o;
    o.name = r.str(settings_.maxNameBytes);
    o.limit = r.u8();
    uint8_t flags = r.u8();
    Value props = r.value();
    Value keys = r.value();
    if (!r.ok() || !r.atEnd() || !(props.isMap() || props.isNull()) ||
        !(keys.isArray() || keys.isNull())) {
        ++stats_.droppedMalformed;
        return;
    }
    if (s.room) return fail(s, Op::CreateRoom, net::code::InvalidOperation, "already in a room");
    if (o.name.empty())
        return fail(s, Op::CreateRoom, net::code::InvalidOperation, "a room needs a name");
    if (rooms_.count({s.appVersion, o.name}))
        return fail(s, Op::CreateRoom, net::code::GameIdAlreadyExists, "room name exists");
    if (rooms_.size() >= settings_.maxRooms)
        return fail(s, Op::CreateRoom, net::code::ServerFull, "too many rooms");
    o.open = flags & net::kRoomOpen;
    o.visible = flags & net::kRoomVisible;
    if (props.map()) o.properties = *props.map();
    o.lobbyKeys = keys.asStringArray();
    auto key = std::make_pair(s.appVersion, o.name);
    auto room = std::make_unique<Room>(ctx_, s.appVersion, std::move(o));
    Room& ref = *room;
    rooms_.emplace(key, std::move(room));
    enter(s, ref);
}

void RoomServer::joinRoom(Session& s, WireReader& r) {
    std::string name = r.str(settings_.maxNameBytes);
    std::string code = r.str(64);
    if (!r.ok()) return;
    if (s.room) return fail(s, Op::JoinRoom, net::code::InvalidOperation, "already in a room");
    auto it = rooms_.find({s.appVersion, name});
    if (it == rooms_.end())
        return fail(s, Op::JoinRoom, net::code::GameDoesNotExist, "no such room");
    if (int32_t refusal = it->second->admission(s, code); refusal != net::code::Ok)
        return fail(s, Op::JoinRoom, refusal, "join refused");
    enter(s, *it->second);
}

void RoomServer::joinRandom(Session& s, WireReader& r) {
    Value expected = r.value();
    uint8_t limit = r.u8();
    if (!r.ok()) return;
    if (s.room) return fail(s, Op::JoinRandom, net::code::InvalidOperation, "already in a room");
    net::PropertyMap filter = expected.map() ? *expected.map() : net::PropertyMap{};
    for (auto& [key, room] : rooms_) {
        if (key.first != s.appVersion || !room->visible() || room->needsCode()) continue;
        if (limit != 0 && room->limit() != limit) continue;
        if (!room->matches(filter) || room->admission(s, "") != net::code::Ok) continue;
        enter(s, *room);
        return;
    }
    fail(s, Op::JoinRandom, net::code::NoRandomMatchFound, "no room matches");
}

void RoomServer::leaveRoom(Session& s) {
    Room* room = s.room;
    if (!room) return;
    room->leave(s);
    closeIfEmpty(room);
}

void RoomServer::closeIfEmpty(Room* room) {
    if (!room || room->playerCount() != 0) return;
    auto key = std::make_pair(room->appVersion(), room->name());
    if (room->visible()) {
        WireWriter entry;
        room->writeListEntry(entry, true);
        removedRooms_[key.first].push_back(entry.take());
    }
    dirtyRooms_.erase(key);
    rooms_.erase(key);
}

void RoomServer::setProperties(Session& s, WireReader& r) {
    uint8_t scope = r.u8();
    Value props = r.value();
    if (!r.ok() || !props.map() || scope > 1) {
        ++stats_.droppedMalformed;
        return;
    }
    if (scope == 1) {
        for (const auto& [k, v] : *props.map()) {
            if (v.isNull())
                s.properties.erase(k);
            else
                s.properties.insert_or_assign(k, v);
        }
        if (s.room) s.room->setPlayerProperties(s, *props.map());
        return;
    }
    if (!s.room) return fail(s, Op::SetProperties, net::code::InvalidOperation, "not in a room");
    s.room->setRoomProperties(s, std::move(*props.map()));
}

void RoomServer::findFriends(Session& s, WireReader& r) {
    Value ids = r.value();
    if (!r.ok() || !ids.array() || ids.array()->size() > 512) {
        ++stats_.droppedMalformed;
        return;
    }
    WireWriter w(static_cast<uint8_t>(Op::FriendsInfo));
    w.varint(ids.array()->size());
    for (const auto& id : *ids.array()) {
        std::string user = id.asString();
        auto it = byUser_.find(user);
        Session* friendSession = it == byUser_.end() ? nullptr : it->second;
        w.str(user)
            .u8(friendSession ? 1 : 0)
            .str(friendSession && friendSession->room ? friendSession->room->name() : "");
    }
    outbox_.send(s.peer, w.take());
}

void RoomServer::moderatorKick(Session& s, WireReader& r) {
    std::string password = r.str(1024);
    uint32_t target = r.varint32();
    if (!r.ok()) return;
    uint64_t window = uint64_t{settings_.moderatorWindowSeconds} * 1000;
    while (!s.moderatorFailures.empty() && ctx_.nowMs - s.moderatorFailures.front() >= window)
        s.moderatorFailures.pop_front();
    if (s.moderatorFailures.size() >= settings_.moderatorAttempts)
        return fail(s, Op::ModeratorKick, net::code::TooManyAttempts, "too many attempts");
    if (settings_.moderatorPasswordHash.empty() ||
        !verifyPassword(password, settings_.moderatorPasswordHash)) {
        s.moderatorFailures.push_back(ctx_.nowMs);
        logLine("moderator: wrong password from " + s.address);
        return fail(s, Op::ModeratorKick, net::code::NotAllowed, "wrong moderator password");
    }
    if (!s.room->member(static_cast<int>(target)))
        return fail(s, Op::ModeratorKick, net::code::InvalidOperation, "no such player");
    s.room->ban(static_cast<int>(target), "moderator");
}

void RoomServer::roomChanged(Room& room) {
    if (room.visible()) dirtyRooms_.insert({room.appVersion(), room.name()});
}

void RoomServer::flushLobby() {
    if (dirtyRooms_.empty() && removedRooms_.empty()) return;
    std::map<std::string, std::pair<size_t, WireWriter>> byVersion;
    for (const auto& key : dirtyRooms_) {
        auto it = rooms_.find(key);
        if (it == rooms_.end()) continue;
        auto& [count, w] = byVersion[key.first];
        // A room that became invisible is listed once more, so lists drop it.
        it->second->writeListEntry(w, false);
        ++count;
    }
    for (auto& [version, entries] : removedRooms_) {
        auto& [count, w] = byVersion[version];
        for (auto& e : entries) {
            w.raw(e);
            ++count;
        }
    }
    dirtyRooms_.clear();
    removedRooms_.clear();
    for (auto& [version, entry] : byVersion) {
        auto members = lobbies_.find(version);
        if (members == lobbies_.end() || members->second.empty()) continue;
        std::string message = WireWriter(static_cast<uint8_t>(Op::RoomList))
                                  .u8(0)
                                  .varint(entry.first)
                                  .raw(entry.second.bytes())
                                  .take();
        for (net::PeerId peer : members->second) outbox_.send(peer, message);
    }
}

void RoomServer::service(uint64_t nowMs) {
    ctx_.nowMs = nowMs;
    // Room timers count in seconds; a pass runs every few hundred microseconds under load.
    if (nowMs - lastRoomTickMs_ >= kRoomTickMs) {
        lastRoomTickMs_ = nowMs;
        for (auto it = rooms_.begin(); it != rooms_.end();) {
            Room* room = it->second.get();
            ++it;
            room->tick();
        }
    }
    flushLobby();
    outbox_.flush(sink_);
}

}  // namespace hh::realtime
