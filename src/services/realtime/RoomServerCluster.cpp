// The room server's part in a deployment of several: what it publishes to the shared
// directory and what it does with rooms and users that live on the other servers.
#include <ctime>

#include "RoomServer.h"
#include "platform/net/protocol/SessionTicket.h"

namespace hh::realtime {

namespace msg = net::msg;
using net::Op;

namespace {

constexpr uint64_t kPublishEveryMs = 1000;
constexpr int64_t kMoveTicketSeconds = 60;

// A new room goes to another server only when that one is clearly less busy, so that two
// servers with nearly the same load do not hand a request back and forth on stale figures.
bool clearlyLessBusy(uint32_t other, size_t own) {
    return static_cast<double>(other) + 2.0 + 0.1 * static_cast<double>(own) <
           static_cast<double>(own);
}

}  // namespace

void RoomServer::publishToCluster() {
    if (!cluster_ || (lastPublishMs_ != 0 && ctx_.nowMs - lastPublishMs_ < kPublishEveryMs)) return;
    lastPublishMs_ = ctx_.nowMs;
    LocalState state;
    state.shard = shard_;
    state.sessions = static_cast<uint32_t>(sessionCount());
    state.rooms.reserve(rooms_.size());
    for (const auto& [key, room] : rooms_)
        state.rooms.emplace_back(key.first, room->listEntry(false));
    // The connections this shard hosts, each with its room wherever the room lives.
    for (const auto& [peer, session] : sessions_)
        if (session->welcomed && !session->mirror)
            state.users.emplace_back(session->userId,
                                     directory_->presence(session->userId).value_or(""));
    cluster_->publish(std::move(state));
}

void RoomServer::clusterRoomChanged(const Room& room, bool removed) {
    if (cluster_) cluster_->roomChanged(room.appVersion(), room.listEntry(removed));
}

void RoomServer::appendRemoteRooms(const std::string& appVersion, msg::RoomList& list) const {
    if (!cluster_) return;
    for (auto& remote : cluster_->rooms(appVersion))
        if (remote.entry.flags & net::kRoomVisible) list.rooms.push_back(std::move(remote.entry));
}

bool RoomServer::takeRemoteChanges() {
    // One shard carries them into the feed that every shard's lobby reads.
    if (!cluster_ || shard_ != 0) return false;
    auto changes = cluster_->takeChanges();
    for (auto& [version, entry] : changes) {
        // A room hidden since it was listed leaves the lists as a removal.
        if (!(entry.flags & net::kRoomVisible)) entry.flags |= net::kRoomRemoved;
        directory_->announce(version, std::move(entry));
    }
    return !changes.empty();
}

bool RoomServer::joinOnAnotherServer(Session& s, const std::string& name) {
    if (!cluster_ || s.mirror) return false;
    auto remote = cluster_->findRoom(s.appVersion, name);
    if (!remote) {
        if (cluster_->reachable()) return false;
        fail(s, Op::JoinRoom, net::code::ServerFull,
             "the room directory cannot be reached; try again shortly");
        return true;
    }
    auto server = cluster_->server(remote->server);
    if (!server || !cluster_->reachable()) {
        fail(s, Op::JoinRoom, net::code::ServerFull,
             "the room's server cannot be reached; try again shortly");
        return true;
    }
    moveTo(s, *server, Op::JoinRoom);
    return true;
}

bool RoomServer::createOnAnotherServer(Session& s, const std::string& name) {
    if (!cluster_ || s.mirror) return false;
    if (cluster_->findRoom(s.appVersion, name)) {
        fail(s, Op::CreateRoom, net::code::GameIdAlreadyExists, "room name exists");
        return true;
    }
    if (!cluster_->reachable()) return false;  // rooms of this server need no directory
    const PeerServer* best = nullptr;
    auto servers = cluster_->servers();
    for (const auto& server : servers)
        if (clearlyLessBusy(server.sessions, sessionCount()) &&
            (!best || server.sessions < best->sessions))
            best = &server;
    if (!best) return false;
    moveTo(s, *best, Op::CreateRoom);
    return true;
}

bool RoomServer::joinRandomOnAnotherServer(Session& s, const msg::JoinRandom& m) {
    if (!cluster_ || s.mirror || !cluster_->reachable()) return false;
    for (const auto& remote : cluster_->rooms(s.appVersion)) {
        const auto& e = remote.entry;
        if (!(e.flags & net::kRoomVisible) || !(e.flags & net::kRoomOpen) ||
            (e.flags & net::kRoomNeedsCode))
            continue;
        if (e.limit != 0 && e.players >= e.limit) continue;
        if (m.limit != 0 && e.limit != m.limit) continue;
        bool matches = true;
        for (const auto& [key, value] : m.expected) {
            auto it = e.properties.find(key);
            if (it == e.properties.end() || !(it->second == value)) matches = false;
        }
        if (!matches) continue;
        auto server = cluster_->server(remote.server);
        if (!server) continue;
        moveTo(s, *server, Op::JoinRandom);
        return true;
    }
    return false;
}

void RoomServer::remotePresence(msg::Friend& entry) const {
    if (!cluster_) return;
    if (auto user = cluster_->findUser(entry.userId)) {
        entry.online = true;
        entry.room = user->room;
    }
}

void RoomServer::moveTo(Session& s, const PeerServer& server, Op op) {
    msg::MovedToServer move;
    move.op = static_cast<uint8_t>(op);
    move.host = server.host;
    move.port = server.port;
    // Guests (development servers) carry their guest id instead.
    if (!settings_.ticketSecret.empty())
        move.ticket = net::issueTicket(
            {s.userId, s.nickname, static_cast<int64_t>(std::time(nullptr)) + kMoveTicketSeconds},
            settings_.ticketSecret);
    logLine("cluster: " + s.userId + " moves to " + server.id + " for " +
            std::string(net::opName(op)));
    outbox_.send(s.peer, net::encodeMessage(move));
}

}  // namespace hh::realtime
