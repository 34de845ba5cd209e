// The realtime client's lobby and rooms: the room list, creating, joining and leaving rooms,
// the players of a room, room and player properties, friends and moderation.
//
// Sections: lobby · rooms · players and properties · friends and moderation.
#include <algorithm>

#include "RealtimeClient.h"

namespace hh::net {

namespace {

// Keeps the client's copy of lobby and room state in step with the server. Requests check the
// state and queue a message, and the state follows when the answer reaches an on() handler; the
// property setters instead merge their changes locally at once. pending_ marks the single room
// request in flight, survives a move to another server, and decides which callback reports the
// outcome. Handlers update the fields before notifying, so a callback reads the new state. In
// property changes, a null value removes its key.
void merge(PropertyMap& into, const PropertyMap& changes) {
    for (const auto& [k, v] : changes)
        if (v.isNull())
            into.erase(k);
        else
            into.insert_or_assign(k, v);
}

}  // namespace

// ---- Lobby --------------------------------------------------------------------------------

void RealtimeClient::joinLobby() {
    // The state does not change here; it becomes InLobby when LobbyJoined arrives.
    if (isConnected() && !inRoom() && !inLobby()) send(msg::JoinLobby{});
}

void RealtimeClient::leaveLobby() {
    if (inLobby()) send(msg::LeaveLobby{});
}

void RealtimeClient::on(msg::LobbyJoined&) {
    state_ = State::InLobby;
    roomList_.clear();
    notify([](RealtimeListener& l) { l.onJoinedLobby(); });
}

void RealtimeClient::on(msg::LobbyLeft&) {
    // Steps back only from the lobby, so an answer that arrives after a join does not pull the
    // client out of InRoom.
    if (state_ == State::InLobby) state_ = State::ConnectedToMaster;
    roomList_.clear();
    notify([](RealtimeListener& l) { l.onLeftLobby(); });
}

void RealtimeClient::on(msg::RoomList& m) {
    // A list that arrives after the lobby was left is ignored, or it would refill the cleared map.
    if (state_ != State::InLobby) return;
    std::vector<RoomListEntry> changes;
    changes.reserve(m.rooms.size());
    for (auto& r : m.rooms) {
        RoomListEntry e;
        e.name = std::move(r.name);
        e.playerCount = r.players;
        e.maxPlayers = r.limit;
        e.open = r.flags & kRoomOpen;
        e.visible = r.flags & kRoomVisible;
        e.removed = r.flags & kRoomRemoved;
        e.needsCode = r.flags & kRoomNeedsCode;
        e.properties = std::move(r.properties);
        changes.push_back(std::move(e));
    }
    // A full list replaces the map, while a partial one is applied on top of it.
    if (m.full) roomList_.clear();
    for (const auto& e : changes) {
        // The map keeps only rooms that are open and visible. Listeners still receive the entry
        // for a closed or hidden room in changes, so they can drop it too.
        if (e.removed || !e.open || !e.visible)
            roomList_.erase(e.name);
        else
            roomList_[e.name] = e;
    }
    notify([&](RealtimeListener& l) { l.onRoomListUpdate(changes); });
}

// ---- Rooms --------------------------------------------------------------------------------

void RealtimeClient::createRoom(const std::string& name, const RoomCreateOptions& o) {
    if (!isConnected() || inRoom() || pending_ != Pending::None) return;
    // Set before sending, because an oversized request fails inside the send and the failure
    // handler compares its operation with pending_.
    pending_ = Pending::Create;
    sendRoomRequest(msg::CreateRoom{
        name, o.maxPlayers,
        static_cast<uint8_t>((o.open ? kRoomOpen : 0) | (o.visible ? kRoomVisible : 0)),
        o.properties, o.lobbyKeys});
}

// Ignored without a callback while unconnected, in a room or waiting for another room request.
// Otherwise the outcome arrives as onJoinedRoom() or onJoinRoomFailed().
void RealtimeClient::joinRoom(const std::string& name, const std::string& code) {
    if (!isConnected() || inRoom() || pending_ != Pending::None) return;
    pending_ = Pending::Join;
    sendRoomRequest(msg::JoinRoom{name, code});
}

void RealtimeClient::joinRandomRoom(const PropertyMap& expected, uint8_t maxPlayers) {
    if (!isConnected() || inRoom() || pending_ != Pending::None) return;
    // Kept apart from Join so that a failure reaches onJoinRandomFailed().
    pending_ = Pending::JoinRandom;
    sendRoomRequest(msg::JoinRandom{expected, maxPlayers});
}

void RealtimeClient::on(msg::MovedToServer& m) {
    auto op = static_cast<Op>(m.op);
    // Only an answer to the request now in flight may move the client; a stale one would cut a
    // working connection.
    bool expected = (op == Op::CreateRoom && pending_ == Pending::Create) ||
                    (op == Op::JoinRoom && pending_ == Pending::Join) ||
                    (op == Op::JoinRandom && pending_ == Pending::JoinRandom);
    // The port is later narrowed to 16 bits, where 65537 would turn into 1.
    if (!expected || m.host.empty() || m.port == 0 || m.port > 65535) return;
    // moveToServer() counts the moves and a new request starts again at zero. A third handover of
    // one request becomes an ordinary failure, and the client stays connected where it is.
    if (requestMoves_ >= 2) {
        msg::OpFailed failure{m.op, code::ServerFull, "the room moved between servers too often"};
        return on(failure);
    }
    // Only recorded here, because this handler can run inside the pump's loop over events. The
    // pump then stops reading and calls moveToServer().
    pendingMove_ = std::move(m);
}

// Leaves this server quietly and connects to the one the room lives on; the request goes
// again once that server has welcomed us (see the Welcome handler).
void RealtimeClient::moveToServer() {
    msg::MovedToServer move = std::move(*pendingMove_);
    // Cleared early, since the pump drops everything but Pong while a move is recorded.
    pendingMove_.reset();
    ++requestMoves_;
    log("realtime: the room is on " + move.host + ":" + std::to_string(move.port) +
        "; moving there");
    // What is queued goes out to the old server before the queues are emptied. onDisconnected() is
    // not used here, because it would clear pending_ and tell the listeners.
    flush();
    inbox_.clear();
    holding_ = false;
    reliableOut_.take();
    roomList_.clear();
    // The next Hello carries this ticket; an empty one leaves the current ticket in place.
    if (!move.ticket.empty()) settings_.ticket = move.ticket;
    moving_ = true;
    // The old session is already given up at this point, so a failure is reported as a lost
    // connection and not as a failed room request.
    if (!transport_->connect(move.host, static_cast<uint16_t>(move.port))) {
        moving_ = false;
        pending_ = Pending::None;
        transport_->disconnect();
        onDisconnected(code::ConnectionDropped);
        return;
    }
    // The Connected event and Welcome are ignored in any other state.
    state_ = State::Connecting;
}

void RealtimeClient::leaveRoom() {
    // The room stays in place until the server answers with Left.
    if (inRoom()) send(msg::LeaveRoom{});
}

void RealtimeClient::on(msg::OpFailed& m) {
    auto op = static_cast<Op>(m.op);
    // Remembered for the comparisons below. pending_ itself is cleared before the callbacks, so a
    // listener can send a new room request from inside one.
    Pending pending = pending_;
    if (op == Op::CreateRoom || op == Op::JoinRoom || op == Op::JoinRandom) {
        pending_ = Pending::None;
        if (state_ == State::Joining) state_ = State::ConnectedToMaster;
    }
    if (op == Op::CreateRoom && pending == Pending::Create)
        notify([&](RealtimeListener& l) { l.onCreateRoomFailed(m.code, m.message); });
    else if (op == Op::JoinRoom && pending == Pending::Join)
        notify([&](RealtimeListener& l) { l.onJoinRoomFailed(m.code, m.message); });
    else if (op == Op::JoinRandom && pending == Pending::JoinRandom)
        notify([&](RealtimeListener& l) { l.onJoinRandomFailed(m.code, m.message); });
    else
        log("realtime: " + std::string(opName(op)) + " failed (" + std::to_string(m.code) +
            "): " + m.message);
    // Follows every failure, including those already reported by a specific callback above.
    notify([&](RealtimeListener& l) { l.onOperationFailed(op, m.code, m.message); });
}

// Sends LeaveRoom directly because leaveRoom() does nothing outside a room, and the state never
// reached InRoom. The failure then ends the request like a refusal from the server.
void RealtimeClient::unreadableSnapshot() {
    if (pending_ == Pending::None) return;
    // The server holds a place for us; giving it back keeps the room's slot free.
    send(msg::LeaveRoom{});
    Op op = pending_ == Pending::Create ? Op::CreateRoom
            : pending_ == Pending::Join ? Op::JoinRoom
                                        : Op::JoinRandom;
    msg::OpFailed failure{static_cast<uint8_t>(op), code::TooLarge,
                          "the room's state is too large to take"};
    on(failure);
}

void RealtimeClient::on(msg::Joined& m) {
    // Needed at the end, where a creator gets onCreatedRoom() ahead of onJoinedRoom().
    Pending pending = pending_;
    pending_ = Pending::None;
    state_ = State::InRoom;
    roomName_ = std::move(m.room);
    actor_ = m.actor;
    master_ = m.master;
    roomLimit_ = m.limit;
    roomScene_ = m.scene;
    roomProperties_ = std::move(m.properties);
    players_.clear();
    for (auto& p : m.players)
        players_.push_back({p.actor, std::move(p.nickname), std::move(p.userId),
                            std::move(p.properties), p.actor == m.actor});
    roomList_.clear();
    nextViewNumber_ = 1;
    // Scene views can outlive a room, so their stream state starts afresh and no record builds on
    // one from an earlier room.
    for (auto& [id, v] : views_) {
        v.encoder.reset();
        v.decoder = StreamDecoder();
    }
    // Views not listed keep their owner; after resetRoom() that is -1, meaning whoever is master.
    for (const auto& o : m.sceneOwners) setOwnerLocal(o.viewId, o.owner);
    // The replay that follows waits until the room's scene exists here.
    if (settings_.autoSceneSync && host_ && !m.scene.empty() && host_->activeScene() != m.scene) {
        dropInstantiatedViews();
        // Raised before the load starts. Messages behind this one, even in the same packet, now go
        // to inbox_.
        holding_ = true;
        host_->loadScene(m.scene);
    }
    if (pending == Pending::Create) notify([](RealtimeListener& l) { l.onCreatedRoom(); });
    notify([](RealtimeListener& l) { l.onJoinedRoom(); });
}

void RealtimeClient::on(msg::Left&) {
    // Also swallows the answer to the LeaveRoom sent for an unreadable snapshot, when no room was
    // ever entered.
    if (state_ != State::InRoom) return;
    resetRoom();
    state_ = State::ConnectedToMaster;
    notify([](RealtimeListener& l) { l.onLeftRoom(); });
    // Back on the master server: the lobby flow starts again from here.
    notify([](RealtimeListener& l) { l.onConnectedToMaster(); });
}

// Scene views stay registered and only lose their owner, while instantiated ones go. It notifies
// no listener itself; the handlers that call it do so afterwards.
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

void RealtimeClient::on(msg::MasterChanged& m) {
    if (!inRoom()) return;
    master_ = m.actor;
    // Views with owner -1 follow the master, so their objects must hear of the change. A view
    // owned by a given actor is unaffected.
    for (auto& [id, v] : views_)
        if (v.owner < 0 && v.object) v.object->ownerChanged(m.actor);
    notify([&m](RealtimeListener& l) { l.onMasterClientSwitched(m.actor); });
}

// ---- Players and properties ---------------------------------------------------------------

const PlayerInfo* RealtimeClient::player(int actor) const {
    for (const auto& p : players_)
        if (p.actor == actor) return &p;
    // Also the result for the local player outside a room, where the list is empty. A pointer
    // returned above is good only until players_ changes.
    return nullptr;
}

void RealtimeClient::on(msg::PlayerJoined& m) {
    if (!inRoom()) return;
    msg::Player& joined = m.player;
    players_.push_back({joined.actor, std::move(joined.nickname), std::move(joined.userId),
                        std::move(joined.properties), false});
    // The newcomer knows nothing yet: the next record of every owned view is full, and a
    // settled view sends its reliable copy again.
    for (auto& [id, v] : views_) {
        v.encoder.requestFull();
        v.quiet = false;
    }
    // A copy, because a callback may change players_, for example by disconnecting, and leave a
    // reference dangling.
    PlayerInfo p = players_.back();
    notify([&](RealtimeListener& l) { l.onPlayerEnteredRoom(p); });
}

void RealtimeClient::on(msg::PlayerLeft& m) {
    auto it = std::find_if(players_.begin(), players_.end(),
                           [&](const PlayerInfo& p) { return p.actor == m.actor; });
    if (it == players_.end()) return;
    // Copied before the erase, so listeners get the full record of a player that player() no
    // longer finds.
    PlayerInfo gone = *it;
    players_.erase(it);
    notify([&](RealtimeListener& l) { l.onPlayerLeftRoom(gone); });
}

void RealtimeClient::on(msg::PropertiesChanged& m) {
    if (!inRoom()) return;
    // Actor 0 stands for the room itself; other values name a player, and an unknown one is
    // ignored.
    if (m.actor == 0) {
        merge(roomProperties_, m.changes);
        // Listeners get the changes as sent, nulls included, so they can tell which keys were
        // removed.
        notify([&](RealtimeListener& l) { l.onRoomPropertiesChanged(m.changes); });
        return;
    }
    for (auto& p : players_)
        if (p.actor == m.actor) {
            merge(p.properties, m.changes);
            notify([&](RealtimeListener& l) { l.onPlayerPropertiesChanged(p, m.changes); });
            return;
        }
}

void RealtimeClient::setRoomProperties(const PropertyMap& changes) {
    if (!inRoom() || changes.empty()) return;
    // Applied without waiting for the server. Listeners are not told here, only when a
    // PropertiesChanged message arrives.
    merge(roomProperties_, changes);
    send(msg::SetProperties{static_cast<uint8_t>(msg::PropertyScope::Room), changes});
}

void RealtimeClient::setLocalPlayerProperties(const PropertyMap& changes) {
    // Kept even while disconnected, and Welcome sends the whole set. Merging {a: 1, b: null} into
    // {b: 2} leaves {a: 1}.
    merge(localProperties_, changes);
    for (auto& p : players_)
        if (p.actor == actor_) p.properties = localProperties_;
    // Sends just the changes, with their nulls, so that removals travel too.
    if (isConnected())
        send(msg::SetProperties{static_cast<uint8_t>(msg::PropertyScope::Player), changes});
}

// ---- Friends and moderation ---------------------------------------------------------------

void RealtimeClient::findFriends(const std::vector<std::string>& userIds) {
    // Works in the lobby and in a room alike; an empty list is not sent.
    if (!isConnected() || userIds.empty()) return;
    send(msg::FindFriends{userIds});
}

void RealtimeClient::on(msg::FriendsInfo& m) {
    std::vector<FriendInfo> friends;
    friends.reserve(m.friends.size());
    // The strings are moved out of the message, and the list lives only for the callback, so a
    // listener that needs it later must copy it.
    for (auto& f : m.friends) friends.push_back({std::move(f.userId), f.online, std::move(f.room)});
    notify([&](RealtimeListener& l) { l.onFriendList(friends); });
}

void RealtimeClient::moderatorKick(const std::string& password, int actor) {
    if (inRoom()) send(msg::ModeratorKick{password, actor});
}

void RealtimeClient::startVoteKick(int actor, const std::string& reason) {
    // Nothing is recorded locally; progress and result come back through the two vote handlers
    // below.
    if (inRoom()) send(msg::VoteKickStart{actor, reason});
}

void RealtimeClient::agreeVoteKick(int voter) {
    if (inRoom()) send(msg::VoteKickAgree{voter});
}

void RealtimeClient::on(msg::Kicked& m) {
    // Only passes the news on. The room is cleared by Left or by a disconnect, not here.
    notify([&](RealtimeListener& l) { l.onKicked(m.code, m.reason); });
}

void RealtimeClient::on(msg::VoteKickProgress& m) {
    notify([&](RealtimeListener& l) {
        l.onVoteKickProgress(m.voter, m.target, static_cast<int>(m.agreed),
                             static_cast<int>(m.needed), m.reason);
    });
}

void RealtimeClient::on(msg::ModeratorVerified&) {
    notify([](RealtimeListener& l) { l.onModeratorVerified(); });
}

void RealtimeClient::on(msg::VoteKickEnded& m) {
    notify([&](RealtimeListener& l) { l.onVoteKickEnded(m.voter, m.target, m.banned); });
}

}  // namespace hh::net
