// The room service: sessions and their packets, the op table that checks and decodes every
// message before its handler runs, hello, the lobby and room directory, and the room operations
// it hands to the member's room.
//
// Sections: set-up · connections · op table · hello and time · lobby · room directory · room
// operations · lobby lists and the service pass.
#include "RoomServer.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "EventLine.h"
#include "PropertyLimits.h"
#include "platform/net/protocol/Batching.h"
#include "platform/net/protocol/Protocol.h"
#include "platform/net/protocol/SessionTicket.h"

namespace hh::realtime {

namespace msg = net::msg;
using net::Op;

namespace {

// Wall-clock time, because tickets are verified against it; the timers in this class run on
// `clock_` instead.
int64_t unixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The address without its port: reconnecting from another port is the same guesser.
std::string hostOf(const std::string& address) {
    // Only what follows the last colon is cut, so a host part that contains colons itself keeps
    // them. An address without a colon is returned whole.
    size_t colon = address.rfind(':');
    return colon == std::string::npos ? address : address.substr(0, colon);
}

// Names shown to others and written to the log: valid UTF-8 without control characters.
bool printableName(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return false;
        // The lead byte gives the sequence length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. A
        // stray continuation byte such as 0x80 fits no pattern and gives 0, which is refused.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        // The mask keeps the lead byte's payload bits, and each continuation byte adds six more.
        // For C3 A9 that is 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
        uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (size_t k = 1; k < n; ++k) {
            auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = cp << 6 | (d & 0x3f);
        }
        // Overlong forms would let one character be spelled in several ways: C0 AF decodes to
        // 0x2F, which fits in one byte, and is refused. The range 0x80 to 0x9F holds control
        // characters that take two bytes in UTF-8, so the test on the single byte above does not
        // catch them.
        bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
        if (overlong || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) ||
            (cp >= 0x80 && cp < 0xa0))
            return false;
        i += n;
    }
    return true;
}

// Sixteen random bytes make it very unlikely that two guests get the same id, which matters
// because presence and guess counts go by user id.
std::string randomGuestId() {
    std::random_device device;
    std::string bytes(16, '\0');
    for (auto& c : bytes) c = static_cast<char>(device() & 0xff);
    return "guest-" + net::toHex(bytes);
}

}  // namespace

// Rooms work through `ctx_`, whose callbacks capture this object, so it must stay at its address
// while rooms exist. The later initialisers read `settings_`, not the parameter, which has been
// moved from. The server begins with a directory of its own for a single shard.
RoomServer::RoomServer(ServerSettings settings, net::PacketSink& sink, const net::Clock& clock,
                       LogSink log)
    : settings_(std::move(settings)),
      sink_(&sink),
      clock_(clock),
      log_(std::move(log)),
      startMs_(clock.nowMs()),
      ctx_{settings_,
           outbox_,
           stats_,
           [this](std::string_view t) { logLine(t); },
           [this](Room& r) { roomChanged(r); },
           [this](Session& s) { memberChanged(s); },
           clock.nowMs()},
      ownDirectory_(std::make_unique<RoomDirectory>(settings_, 1)),
      directory_(ownDirectory_.get()),
      passwordChecks_(settings_.passwordWorkers) {}

RoomServer::~RoomServer() = default;

// ---- Set-up -------------------------------------------------------------------------------

void RoomServer::logLine(std::string_view text) {
    if (log_) log_(text);
}

uint32_t RoomServer::serverTimeMs() const {
    // The cast keeps the low 32 bits, so the value wraps after 2^32 ms, about 49.7 days: a sum of
    // 4,294,967,297 is sent as 1.
    return static_cast<uint32_t>(settings_.serverTimeStartMs + (clock_.nowMs() - startMs_));
}

bool RoomServer::userInRoom(const std::string& userId, const std::string& roomName) const {
    return directory_->userInRoom(userId, roomName);
}

const Room* RoomServer::findRoom(const std::string& appVersion, const std::string& name) const {
    auto it = rooms_.find({appVersion, name});
    return it == rooms_.end() ? nullptr : it->second.get();
}

// ---- Connections --------------------------------------------------------------------------

void RoomServer::peerConnected(net::PeerId peer, std::string address) {
    auto& s = sessions_[peer] =
        std::make_unique<Session>(peer, std::move(address), settings_.messagesPerSecond,
                                  settings_.messageBurst, settings_.streamBytesPerSecond);
    s->connectedMs = clock_.nowMs();
    // Every shard's host holds to the limit per address on its own; together they would allow
    // it once per shard.
    if (link_) {
        // The flag records whether this connection took a place in the count, so that
        // peerDisconnected gives back only what was taken. A refused session is marked as closing,
        // and peerReceived ignores whatever it still sends.
        s->addressCounted =
            directory_->addressJoined(hostOf(s->address), settings_.peersPerAddress);
        if (!s->addressCounted) {
            s->closing = true;
            sink_->disconnect(peer);
        }
    }
}

void RoomServer::peerDisconnected(net::PeerId peer) {
    auto it = sessions_.find(peer);
    if (it == sessions_.end() || it->second->mirror) return;
    Session& s = *it->second;
    if (s.welcomed) logLine(eventLine("disconnect", {{"user", s.userId}, {"address", s.address}}));
    // The room lives on another shard, so `s.room` cannot be used to leave it; the shard that
    // holds the room is told by peer id instead.
    if (s.roomShard >= 0) {
        ShardItem gone;
        gone.kind = ShardItem::Kind::Gone;
        gone.peer = peer;
        link_->post(static_cast<size_t>(s.roomShard), std::move(gone));
    }
    // These steps read the session's version, user id and address, so they must come before
    // dropSession, which destroys it. The directory is told only about a welcomed session, since
    // only hello puts a user online.
    leaveLobby(s);
    if (s.welcomed) directory_->userOffline(s.userId, peer);
    if (s.addressCounted) directory_->addressLeft(hostOf(s.address));
    dropSession(s);
}

// Out of its room (which may close) and forgotten.
void RoomServer::dropSession(Session& s) {
    // The id is copied because erasing the session at the end destroys `s`.
    net::PeerId peer = s.peer;
    if (s.mirror) --mirrors_;
    // The pointer is taken before leave, since closeIfEmpty needs the room after the session is
    // out of it.
    if (Room* room = s.room) {
        room->leave(s);
        closeIfEmpty(room);
    }
    // A stand-in's connection lives on: what it was told this pass still goes out.
    if (s.mirror)
        forgetAfterFlush_.push_back(peer);
    else
        outbox_.forget(peer);
    sessions_.erase(peer);
}

void RoomServer::peerReceived(net::PeerId peer, uint8_t channel, std::string_view data,
                              bool reliable) {
    auto it = sessions_.find(peer);
    // A session being closed says nothing more.
    if (it == sessions_.end() || it->second->mirror || it->second->closing) return;
    // Handlers and rooms read the time from `ctx_`, so it is renewed for each packet rather than
    // left at the last service pass.
    ctx_.nowMs = clock_.nowMs();
    Session& s = *it->second;
    // A packet over the limit is dropped whole and unanswered, before any of it is split into
    // messages.
    if (data.size() > settings_.maxPacketBytes) {
        ++stats_.droppedOversized;
        return;
    }

    // SIZE_MAX leaves the size check to the callback, which can tell the sender what went wrong.
    bool framed = net::forEachMessage(data, SIZE_MAX, [&](std::string_view m) {
        // The session may be gone after a message that disconnected it.
        if (!sessions_.count(peer)) return;
        // A message over the limit is answered, so its sender learns why nothing happened.
        if (m.size() > settings_.maxMessageBytes) {
            ++stats_.droppedOversized;
            return fail(s, static_cast<Op>(static_cast<uint8_t>(m[0])), net::code::TooLarge,
                        "message over " + std::to_string(settings_.maxMessageBytes) + " bytes");
        }
        handle(s, channel, m, reliable);
    });
    if (!framed) ++stats_.droppedMalformed;
}

// The outbox is flushed here because the reason must go out before the disconnect; left in the
// queue, it would wait for the next service pass. The flush also sends what is queued for other
// peers.
void RoomServer::refuse(Session& s, int32_t code, std::string_view message) {
    outbox_.send(s.peer, net::encodeMessage(msg::Refused{code, std::string(message)}));
    outbox_.flush(*sink_);
    sink_->disconnect(s.peer);
}

// Names the op that failed, so the client can tell which request is answered. It is only queued
// and goes out with the next flush.
void RoomServer::fail(Session& s, Op op, int32_t code, std::string_view message) {
    outbox_.send(s.peer, net::encodeMessage(
                             msg::OpFailed{static_cast<uint8_t>(op), code, std::string(message)}));
}

// ---- Op table -----------------------------------------------------------------------------

template <class M>
void RoomServer::route(RouteTable& table, Needs needs) {
    // The slot comes from the message type itself, so an op's number, its decoder and its handler
    // cannot drift apart.
    Route& r = table[static_cast<uint8_t>(M::kOp)];
    r.needs = needs;
    r.stream = M::kOp == Op::StreamBatch;
    r.handle = [](RoomServer& self, Session& s, std::string_view body, bool reliable) {
        M m;
        // False tells handle() that the body did not decode; the handler has not run and nothing
        // has changed.
        if (!net::decodeMessage(body, m)) return false;
        // Picks the overload that takes `reliable` where there is one, as for StreamBatch; the
        // other handlers need not name the parameter.
        if constexpr (requires { self.on(s, m, reliable); })
            self.on(s, m, reliable);
        else
            self.on(s, m);
        return true;
    };
}

const RoomServer::RouteTable& RoomServer::routes() {
    // Built once, on first use; the language makes that safe even when several threads get here
    // together. Ops not listed keep an empty handler, which handle() counts as malformed.
    static const RouteTable table = [] {
        RouteTable t{};
        route<msg::Hello>(t, Needs::Hello);
        route<msg::Ping>(t, Needs::Welcome);
        route<msg::JoinLobby>(t, Needs::Welcome);
        route<msg::LeaveLobby>(t, Needs::Welcome);
        route<msg::CreateRoom>(t, Needs::Welcome);
        route<msg::JoinRoom>(t, Needs::Welcome);
        route<msg::JoinRandom>(t, Needs::Welcome);
        route<msg::LeaveRoom>(t, Needs::Welcome);
        route<msg::SetProperties>(t, Needs::Welcome);
        route<msg::FindFriends>(t, Needs::Welcome);
        // From here on a handler may use `s.room` without a test, because handle() drops these ops
        // when the session has no room on this shard.
        route<msg::Rpc>(t, Needs::Room);
        route<msg::Instantiate>(t, Needs::Room);
        route<msg::Destroy>(t, Needs::Room);
        route<msg::TransferOwnership>(t, Needs::Room);
        route<msg::SetMaster>(t, Needs::Room);
        route<msg::StreamBatch>(t, Needs::Room);
        route<msg::LoadScene>(t, Needs::Room);
        route<msg::ModeratorKick>(t, Needs::Room);
        route<msg::VoteKickStart>(t, Needs::Room);
        route<msg::VoteKickAgree>(t, Needs::Room);
        return t;
    }();
    return table;
}

// `message` must hold at least one byte, the op, with the body after it. The checks run in a fixed
// order: rate, known op and channel, session state, forwarding to another shard, and then decoding
// and the handler.
void RoomServer::handle(Session& s, uint8_t channel, std::string_view message, bool reliable) {
    auto op = static_cast<Op>(static_cast<uint8_t>(message[0]));
    const Route& route = routes()[static_cast<uint8_t>(op)];
    // A stream batch is charged by its bytes and any other message as one op: a 300-byte batch
    // takes 300 from the byte budget, a 300-byte RPC takes 1 from the op budget. The charge comes
    // before the other checks, so malformed messages use up the budget too.
    bool allowed = route.stream
                       ? s.streamBytes.take(static_cast<double>(message.size()), ctx_.nowMs)
                       : s.ops.take(1, ctx_.nowMs);
    if (!allowed) {
        ++stats_.droppedFlood;
        // At most one line a second for the whole server, not per session, so a flood of packets
        // does not become a flood of log lines. The count in it is the running total.
        if (ctx_.nowMs - lastDropLogMs_ >= 1000) {
            lastDropLogMs_ = ctx_.nowMs;
            logLine("flood: dropping traffic of " + s.address + " (" +
                    std::to_string(stats_.droppedFlood) + " dropped so far)");
        }
        return;
    }
    // Stream batches must come on the stream channel, and nothing else may use it.
    if (!route.handle || (channel == net::kChannelStream) != route.stream) {
        ++stats_.droppedMalformed;
        return;
    }
    // Hello first and once; room operations from members only.
    bool inOrder = s.welcomed ? route.needs != Needs::Hello : route.needs == Needs::Hello;
    // A member of a room another shard holds: its room's operations go there, in order.
    if (inOrder && s.roomShard >= 0 && (route.needs == Needs::Room || op == Op::LeaveRoom)) {
        forwardToRoom(s, channel, message, reliable);
        // Cleared at once, without waiting for the other shard, so the session's next messages are
        // handled here as those of someone outside a room.
        if (op == Op::LeaveRoom) s.roomShard = -1;
        return;
    }
    // Kept from before the handler runs, because an operation can take its sender out of the room,
    // and the check for an empty room still needs it.
    Room* room = s.room;
    if (!inOrder || (route.needs == Needs::Room && !room)) {
        ++stats_.droppedNotAllowed;
        return;
    }
    // The raw message with its op byte, for a handler that has to forward it to another shard. It
    // is a view into the packet, so it is good only while the handler runs.
    current_ = message;
    if (!route.handle(*this, s, message.substr(1), reliable)) return malformed(s, op);
    // LeaveRoom is routed as needing only a welcome and closes its room itself. Were it a room op,
    // this call would read a room that is already destroyed.
    if (route.needs == Needs::Room) closeIfEmpty(room);
}

// A bad hello ends the connection with a reason; any other malformed message is only counted, and
// its sender gets no answer.
void RoomServer::malformed(Session& s, Op op) {
    ++stats_.droppedMalformed;
    if (op == Op::Hello) refuse(s, net::code::InvalidOperation, "malformed hello");
}

// ---- Hello and time -----------------------------------------------------------------------

void RoomServer::on(Session& s, msg::Hello& m) {
    // Lengths are in bytes, not characters, and are checked before the text is scanned.
    size_t longest = std::max({m.appVersion.size(), m.nickname.size(), m.guestId.size()});
    if (longest > settings_.maxNameBytes) return malformed(s, Op::Hello);
    if (!printableName(m.nickname) || !printableName(m.guestId) || !printableName(m.appVersion)) {
        ++stats_.droppedMalformed;
        return refuse(s, net::code::InvalidOperation,
                      "names must be UTF-8 text without control characters");
    }
    if (m.protocol != net::kProtocolVersion) {
        refuse(s, net::code::ProtocolMismatch, "protocol version differs");
        return;
    }
    // A ticket decides the identity alone: the guest id sent with it is ignored, and a ticket that
    // fails is refused rather than treated as a guest.
    if (!m.ticket.empty()) {
        auto t = net::verifyTicket(m.ticket, settings_.ticketSecret, unixSeconds());
        if (!t) {
            refuse(s, net::code::InvalidTicket, "session ticket refused");
            return;
        }
        s.userId = t->userId;
        s.nickname = t->nickname.empty() ? m.nickname : t->nickname;
    } else if (settings_.allowGuests) {
        // Without an id of its own a guest gets a new one at each hello, so it is a different user
        // on every connection.
        s.userId = m.guestId.empty() ? randomGuestId() : m.guestId;
        s.nickname = m.nickname;
    } else {
        refuse(s, net::code::InvalidTicket, "a session ticket is required");
        return;
    }
    // Checked once the user id is settled and before the session is welcomed, so a banned account
    // never appears online. Without a lookup installed, nobody is banned at this point.
    if (banned_ && banned_(s.userId)) {
        refuse(s, net::code::AccountBanned, "banned: this account is on the blacklist");
        return;
    }
    s.appVersion = m.appVersion;
    // This opens the other ops to the session. It also makes peerDisconnected take the user
    // offline, so it has to be set together with the userOnline call below.
    s.welcomed = true;
    directory_->userOnline(s.userId, s.peer);
    outbox_.send(s.peer,
                 net::encodeMessage(msg::Welcome{s.userId, serverTimeMs(), m.clientTimeMs}));
    logLine(eventLine("connect", {{"user", s.userId},
                                  {"nickname", s.nickname},
                                  {"address", s.address},
                                  {"version", s.appVersion}}));
}

void RoomServer::on(Session& s, msg::Ping& m) {
    // The client's own send time goes back unchanged, so it can work out the round trip without
    // the server keeping anything per ping.
    outbox_.send(s.peer, net::encodeMessage(msg::Pong{m.clientTimeMs, serverTimeMs()}));
}

// ---- Lobby --------------------------------------------------------------------------------

void RoomServer::joinLobby(Session& s) {
    if (inRoom(s)) return;
    // The flag and the peer set must change together: leaveLobby goes by the flag, flushLobby by
    // the set.
    s.inLobby = true;
    lobbies_[s.appVersion].insert(s.peer);
    outbox_.send(s.peer, net::encodeMessage(msg::LobbyJoined{}));
    // A fresh full list: this shard's rooms as they are, the others' as last described.
    msg::RoomList list{true, {}};
    if (!link_) {
        for (const auto& [key, room] : rooms_)
            if (key.first == s.appVersion && room->visible())
                list.rooms.push_back(room->listEntry(false));
    } else {
        // The listing is a copy, so entries can be moved out of it. For a room on this shard it
        // only supplies the name; the entry and the visibility are read from the live room.
        for (auto& [shard, entry] : directory_->listing(s.appVersion)) {
            if (shard != shard_) {
                list.rooms.push_back(std::move(entry));
                continue;
            }
            auto it = rooms_.find({s.appVersion, entry.name});
            if (it != rooms_.end() && it->second->visible())
                list.rooms.push_back(it->second->listEntry(false));
        }
    }
    appendRemoteRooms(s.appVersion, list);
    outbox_.send(s.peer, net::encodeMessage(list));
}

void RoomServer::leaveLobby(Session& s) {
    // Doing nothing outside the lobby lets peerDisconnected call this for any session.
    if (!s.inLobby) return;
    s.inLobby = false;
    auto it = lobbies_.find(s.appVersion);
    if (it != lobbies_.end()) it->second.erase(s.peer);
    outbox_.send(s.peer, net::encodeMessage(msg::LobbyLeft{}));
}

bool RoomServer::enter(Session& s, Room& room, Op op) {
    // Read before the join, so the peer is taken out of the lobby set by the state it came in
    // with. If the join is refused, the session keeps its place in the lobby.
    bool wasInLobby = s.inLobby;
    if (!room.join(s)) {
        fail(s, op, net::code::TooLarge, "the room is too large to join");
        return false;
    }
    if (wasInLobby) {
        auto it = lobbies_.find(s.appVersion);
        if (it != lobbies_.end()) it->second.erase(s.peer);
    }
    return true;
}

// ---- Room directory -----------------------------------------------------------------------

void RoomServer::on(Session& s, msg::CreateRoom& m) {
    if (m.name.size() > settings_.maxNameBytes) return malformed(s, Op::CreateRoom);
    if (inRoom(s)) return fail(s, Op::CreateRoom, net::code::InvalidOperation, "already in a room");
    if (m.name.empty())
        return fail(s, Op::CreateRoom, net::code::InvalidOperation, "a room needs a name");
    if (createOnAnotherServer(s, m.name)) return;
    bool tooMany = false;
    // The name is claimed before the room is built, so no other shard can take it meanwhile. Every
    // failure from here on must release it again, or the name would stay taken without a room.
    if (!directory_->reserve({s.appVersion, m.name}, shard_, tooMany))
        return tooMany
                   ? fail(s, Op::CreateRoom, net::code::ServerFull, "too many rooms")
                   : fail(s, Op::CreateRoom, net::code::GameIdAlreadyExists, "room name exists");
    RoomOptions o;
    o.name = std::move(m.name);
    o.limit = m.limit;
    o.open = m.flags & net::kRoomOpen;
    o.visible = m.flags & net::kRoomVisible;
    o.properties = std::move(m.properties);
    o.lobbyKeys = std::move(m.lobbyKeys);
    // Copies the name while `o` still has it; the options are moved into the room below.
    auto key = std::make_pair(s.appVersion, o.name);
    if (std::string breach = Room::checkCreation(settings_, o); !breach.empty()) {
        directory_->release(key);
        return fail(s, Op::CreateRoom, net::code::TooLarge, breach);
    }
    auto room = std::make_unique<Room>(ctx_, s.appVersion, std::move(o));
    Room& ref = *room;
    rooms_.emplace(key, std::move(room));
    // A creator who cannot join would leave an empty room behind, so the room and its name both
    // go. closeIfEmpty is not used for this, so the room is not logged or announced as closed.
    if (!enter(s, ref, Op::CreateRoom)) {
        rooms_.erase(key);
        directory_->release(key);
        return;
    }
    logLine(
        eventLine("room_open", {{"room", key.second}, {"version", key.first}, {"by", s.userId}}));
}

void RoomServer::on(Session& s, msg::JoinRoom& m) {
    if (m.name.size() > settings_.maxNameBytes) return malformed(s, Op::JoinRoom);
    if (inRoom(s)) return fail(s, Op::JoinRoom, net::code::InvalidOperation, "already in a room");
    auto it = rooms_.find({s.appVersion, m.name});
    if (it == rooms_.end()) {
        // A mirror is never sent on to another shard, which keeps a join from being passed around
        // between shards. If the directory names this very shard although the room is not here,
        // neither branch below applies and the answer is that there is no such room.
        auto shard = link_ && !s.mirror ? directory_->shardOf({s.appVersion, m.name})
                                        : std::optional<size_t>();
        if (shard && *shard != shard_) return joinElsewhere(s, *shard);
        if (!shard && joinOnAnotherServer(s, m.name)) return;
        return fail(s, Op::JoinRoom, net::code::GameDoesNotExist, "no such room");
    }
    Room& room = *it->second;
    // A friend of a member enters a coded room from the friends list, without a code.
    bool friendEntry = room.needsCode() && m.code.empty() && friendOfMember(s, room);
    // Tested before the code is looked at, so while the limit holds even the right code is refused
    // and the answer gives nothing away. Rooms without a code and friends' entries are not held
    // back.
    if (room.needsCode() && !friendEntry && !guessAllowed(RoomDirectory::Guess::RoomCode, s))
        return fail(s, Op::JoinRoom, net::code::TooManyAttempts,
                    "too many wrong room codes; wait and try again");
    int32_t refusal = room.admission(s, m.code);
    // Friendship stands in for the code only; any other refusal from admission still holds.
    if (refusal == net::code::WrongRoomCode && friendEntry) refusal = net::code::Ok;
    if (refusal != net::code::Ok) {
        // Only a wrong code counts as a guess; being refused for another reason costs no attempt.
        if (refusal == net::code::WrongRoomCode)
            guessFailed(RoomDirectory::Guess::RoomCode, s.address, s.userId);
        return fail(s, Op::JoinRoom, refusal, "join refused");
    }
    enter(s, room, Op::JoinRoom);
}

void RoomServer::on(Session& s, msg::JoinRandom& m) {
    if (inRoom(s)) return fail(s, Op::JoinRandom, net::code::InvalidOperation, "already in a room");
    // The search widens step by step: this shard's rooms, then a candidate on another shard, then
    // other servers. A limit of 0 in the request accepts any room limit.
    for (auto& [key, room] : rooms_) {
        if (key.first != s.appVersion || !room->visible() || room->needsCode()) continue;
        if (m.limit != 0 && room->limit() != m.limit) continue;
        if (!room->matches(m.expected) || room->admission(s, "") != net::code::Ok) continue;
        if (enter(s, *room, Op::JoinRandom)) return;
    }
    // A stand-in was sent here for this shard's rooms only.
    if (link_ && !s.mirror)
        if (auto other = directory_->randomCandidate(s.appVersion, m.limit, m.expected, shard_))
            return joinElsewhere(s, other->second);
    if (joinRandomOnAnotherServer(s, m)) return;
    fail(s, Op::JoinRandom, net::code::NoRandomMatchFound, "no room matches");
}

void RoomServer::on(Session& s, msg::LeaveRoom&) {
    Room* room = s.room;
    if (!room) return;
    room->leave(s);
    closeIfEmpty(room);
}

// Every path that takes out a member calls this afterwards, and `room` may be dangling once it
// returns. The list entry and the cluster notice are read from the room while it exists, and the
// key is a copy that outlives it. The name is released last, so nobody can reserve it while the
// room is still in the map.
void RoomServer::closeIfEmpty(Room* room) {
    if (!room || room->playerCount() != 0) return;
    auto key = std::make_pair(room->appVersion(), room->name());
    if (room->visible()) removedRooms_[key.first].push_back(room->listEntry(true));
    clusterRoomChanged(*room, true);
    logLine(eventLine("room_close", {{"room", key.second}, {"version", key.first}}));
    dirtyRooms_.erase(key);
    rooms_.erase(key);
    directory_->release(key);
}

void RoomServer::on(Session& s, msg::SetProperties& m) {
    if (m.scope > static_cast<uint8_t>(msg::PropertyScope::Player))
        return malformed(s, Op::SetProperties);
    if (m.scope == static_cast<uint8_t>(msg::PropertyScope::Player)) {
        // The merge goes into a separate map, so a breach of the limits leaves the player's
        // current properties as they were.
        net::PropertyMap merged;
        std::string breach =
            checkProperties(s.properties, m.changes,
                            {settings_.maxPlayerPropertyKeys, settings_.maxPropertyValueBytes,
                             settings_.maxPlayerPropertyBytes},
                            merged);
        if (!breach.empty()) {
            ++stats_.droppedNotAllowed;
            return fail(s, Op::SetProperties, net::code::TooLarge, breach);
        }
        // Kept on the session, so a player can set properties before being in a room. A room is
        // handed only the changes, not the merged map.
        s.properties = std::move(merged);
        if (s.room)
            s.room->setPlayerProperties(s, m.changes);
        else if (s.roomShard >= 0)
            forwardToRoom(s, net::kChannelReliable, current_, true);
        return;
    }
    // SetProperties needs only a welcome, so handle() does not forward it as it does room ops;
    // that is done here.
    if (s.roomShard >= 0) return forwardToRoom(s, net::kChannelReliable, current_, true);
    if (!s.room) return fail(s, Op::SetProperties, net::code::InvalidOperation, "not in a room");
    s.room->setRoomProperties(s, std::move(m.changes));
}

// A friend of a member enters a coded room from the friends list without its code.
bool RoomServer::friendOfMember(const Session& s, const Room& room) const {
    // Without a friends lookup nobody counts as a friend, and a coded room then always asks for
    // its code.
    if (!friends_) return false;
    for (const std::string& member : room.memberUserIds())
        if (friends_(s.userId, member)) return true;
    return false;
}

void RoomServer::on(Session& s, msg::FindFriends& m) {
    if (m.userIds.size() > msg::kMaxFriends) return malformed(s, Op::FindFriends);
    msg::FriendsInfo info;
    for (auto& user : m.userIds) {
        // With a friends lookup only friends' presence is shown; without one, everybody's is, but
        // only where guests are allowed. Someone who may not be seen is reported as offline, just
        // like someone who is.
        bool reveal = friends_ ? friends_(s.userId, user) : settings_.allowGuests;
        auto where = reveal ? directory_->presence(user) : std::nullopt;
        info.friends.push_back({std::move(user), where.has_value(), where.value_or("")});
        // `user` has been moved from by now, so the entry just added is passed on. Other servers
        // are asked only about users who may be shown and are not online here.
        if (reveal && !where) remotePresence(info.friends.back());
    }
    outbox_.send(s.peer, net::encodeMessage(info));
}

// ---- Room operations ----------------------------------------------------------------------

void RoomServer::on(Session& s, msg::Rpc& m) {
    s.room->rpc(s, m);
}

void RoomServer::on(Session& s, msg::Instantiate& m) {
    s.room->instantiate(s, m);
}

void RoomServer::on(Session& s, msg::Destroy& m) {
    s.room->destroy(s, m.viewId);
}

void RoomServer::on(Session& s, msg::TransferOwnership& m) {
    s.room->transferOwnership(s, m.viewId, m.newOwner);
}

void RoomServer::on(Session& s, msg::SetMaster& m) {
    s.room->setMaster(s, m.expectedMaster);
}

void RoomServer::on(Session& s, msg::StreamBatch& m, bool reliable) {
    // A settled state is sent reliably; it reaches the others the same way.
    s.room->streamBatch(s, m.records, reliable);
}

void RoomServer::on(Session& s, msg::LoadScene& m) {
    // Scenes may take twice the name limit: with a limit of 64, 128 bytes pass and 129 do not.
    if (m.scene.size() > settings_.maxNameBytes * 2) return malformed(s, Op::LoadScene);
    s.room->loadScene(s, m.scene);
}

void RoomServer::on(Session& s, msg::VoteKickStart& m) {
    s.room->startVoteKick(s, m.target, m.reason);
}

void RoomServer::on(Session& s, msg::VoteKickAgree& m) {
    s.room->agreeVoteKick(s, m.voter);
}

bool RoomServer::guessAllowed(RoomDirectory::Guess kind, const Session& s) const {
    // Both counts must allow it, so neither a new account on the same address nor a new address
    // for the same account starts afresh. The prefixes keep a user id that looks like an address
    // from sharing its count.
    return directory_->guessAllowed(kind, "a:" + hostOf(s.address), ctx_.nowMs) &&
           directory_->guessAllowed(kind, "u:" + s.userId, ctx_.nowMs);
}

void RoomServer::guessFailed(RoomDirectory::Guess kind, const std::string& address,
                             const std::string& user) {
    directory_->guessFailed(kind, "a:" + hostOf(address), ctx_.nowMs);
    directory_->guessFailed(kind, "u:" + user, ctx_.nowMs);
}

// Checks that would keep the workers busy longer than a moderator waits are refused.
constexpr size_t kMaxPendingPasswordChecks = 32;

void RoomServer::on(Session& s, msg::ModeratorKick& m) {
    // All three cases get the same answer: a check of this session still running, too many wrong
    // guesses, or a full queue. With 31 checks pending one more is taken, with 32 it is refused.
    if (s.passwordCheckRunning || !guessAllowed(RoomDirectory::Guess::Moderator, s) ||
        passwordChecks_.pending() >= kMaxPendingPasswordChecks)
        return fail(s, Op::ModeratorKick, net::code::TooManyAttempts, "too many attempts");
    // Counted as wrong until the check says otherwise, so that parallel guesses from one
    // address or account are held back too.
    guessFailed(RoomDirectory::Guess::Moderator, s.address, s.userId);
    s.passwordCheckRunning = true;
    uint64_t id = nextCheck_++;
    // The request is kept by value under its check id, because the session may be gone, or in
    // another room, when the result comes back.
    pendingKicks_[id] = {s.peer, m.target, s.room->name(), s.address, s.userId};
    passwordChecks_.submit(id, std::move(m.password), settings_.moderatorPasswordHash);
}

void RoomServer::finishPasswordChecks() {
    passwordChecks_.collect([this](uint64_t id, bool matched) {
        // Taking the entry out of the map means each check is acted on once; a result without an
        // entry is ignored.
        auto node = pendingKicks_.extract(id);
        if (node.empty()) return;
        PendingKick& k = node.mapped();
        if (matched) {
            // A match wipes the attempt counted in advance when the check was submitted, along
            // with earlier wrong ones. This happens even if the moderator has disconnected
            // meanwhile.
            directory_->guessForget(RoomDirectory::Guess::Moderator, "a:" + hostOf(k.address));
            directory_->guessForget(RoomDirectory::Guess::Moderator, "u:" + k.userId);
        } else {
            logLine("moderator: wrong password from " + k.address);
        }
        auto it = sessions_.find(k.peer);
        if (it == sessions_.end()) return;
        Session& s = *it->second;
        // Cleared whatever the result, or the session could never ask for another check.
        s.passwordCheckRunning = false;
        if (!matched)
            return fail(s, Op::ModeratorKick, net::code::NotAllowed, "wrong moderator password");
        // Actor numbers start at 1, so a target of 0 is nobody: the request only tests the
        // password.
        if (k.target == 0)
            return outbox_.send(s.peer, net::encodeMessage(msg::ModeratorVerified{}));
        // The moderator may have changed rooms during the check. Actor numbers count per room, so
        // the same number elsewhere would be another player.
        if (!s.room || s.room->name() != k.room || !s.room->member(k.target))
            return fail(s, Op::ModeratorKick, net::code::InvalidOperation, "no such player");
        // Held separately because the ban may hit the moderator's own actor and take this session
        // out of the room.
        Room* room = s.room;
        room->ban(k.target, "moderator");
        closeIfEmpty(room);
    });
}

// ---- Lobby lists and the service pass -----------------------------------------------------

void RoomServer::roomChanged(Room& room) {
    clusterRoomChanged(room, false);
    if (room.visible()) dirtyRooms_.insert({room.appVersion(), room.name()});
    // The other shards list it and pick it for random joins from its description.
    if (link_) directory_->describe({room.appVersion(), room.name()}, room.listEntry(false));
}

void RoomServer::flushLobby() {
    // Called ahead of the early return, so remote changes are taken in even when nothing changed
    // here. With a link the pass always goes on, as other shards may have added to the feed.
    bool remote = takeRemoteChanges();
    if (!link_ && !remote && dirtyRooms_.empty() && removedRooms_.empty()) return;
    // Changes of one room within an interval go out together, as its latest entry.
    for (auto key = dirtyRooms_.begin(); key != dirtyRooms_.end();) {
        auto it = rooms_.find(*key);
        if (it == rooms_.end()) {
            key = dirtyRooms_.erase(key);
            continue;
        }
        Room& room = *it->second;
        // With an interval of 500 ms, a room listed at 1000 and changed at 1200 stays in the set
        // until a pass at 1500 or later, and then goes out as it is at that moment. A room never
        // listed goes out at once.
        if (room.listedMs != 0 && ctx_.nowMs - room.listedMs < settings_.lobbyUpdateMs) {
            ++key;
            continue;
        }
        room.listedMs = ctx_.nowMs;
        // A room that became invisible is listed once more, so lists drop it.
        directory_->announce(key->first, room.listEntry(false));
        key = dirtyRooms_.erase(key);
    }
    for (auto& [version, entries] : removedRooms_)
        for (auto& e : entries) directory_->announce(version, std::move(e));
    removedRooms_.clear();
    // What every shard announced goes to this shard's lobby members.
    std::map<std::string, msg::RoomList> byVersion;
    // This shard's own announcements come back through the feed too, so they are sent here and
    // nowhere else. The callback only collects, because the directory's lock is held while it
    // runs.
    directory_->readFeed(shard_, [&](const std::string& version, const msg::RoomListEntry& e) {
        byVersion[version].rooms.push_back(e);
    });
    for (auto& [version, list] : byVersion) {
        if (list.rooms.empty()) continue;
        auto members = lobbies_.find(version);
        if (members == lobbies_.end() || members->second.empty()) continue;
        // Encoded once per version; every lobby member gets the same bytes.
        std::string message = net::encodeMessage(list);
        for (net::PeerId peer : members->second) outbox_.send(peer, message);
    }
}

void RoomServer::closeQuietSessions() {
    for (auto& [peer, s] : sessions_) {
        // A session connected at 2000 with a timeout of 10000 is closed from 12000 on. Marking it
        // as closing keeps later passes from disconnecting and counting it again.
        if (s->welcomed || s->closing || ctx_.nowMs < s->connectedMs + settings_.helloTimeoutMs)
            continue;
        s->closing = true;
        ++stats_.closedWithoutHello;
        sink_->disconnect(peer);
    }
}

void RoomServer::service(uint64_t nowMs) {
    ctx_.nowMs = nowMs;
    if (link_) takeShardItems();
    // Room timers count in seconds; a pass runs every few hundred microseconds under load.
    if (nowMs - lastRoomTickMs_ >= kRoomTickMs) {
        lastRoomTickMs_ = nowMs;
        for (auto it = rooms_.begin(); it != rooms_.end();) {
            Room* room = it->second.get();
            // Stepped on before the tick, so the loop does not depend on this room's entry still
            // being there afterwards.
            ++it;
            room->tick();
        }
        closeQuietSessions();
        directory_->pruneGuesses(nowMs);
    }
    // Results are handled before the cluster, lobby and outbox steps, so a kick and a room it
    // closes are reported in this same pass.
    finishPasswordChecks();
    publishToCluster();
    flushLobby();
    if (link_) releaseLeftMirrors();
    outbox_.flush(*sink_);
    if (link_) {
        // Forgetting waits until after the flush, so the last messages still go out. A peer that
        // has a session here again by now is skipped, as it still needs its queue.
        for (net::PeerId peer : forgetAfterFlush_)
            if (!sessions_.count(peer)) outbox_.forget(peer);
        forgetAfterFlush_.clear();
        link_->flush();
    }
}

}  // namespace hh::realtime
