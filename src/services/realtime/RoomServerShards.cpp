// The room service as one shard of several: members whose room another shard holds, the
// stand-ins that represent them there, and the items the shards exchange.
#include "RoomServer.h"

namespace hh::realtime {

using net::Op;

// The link is built around the current sink before sink_ is pointed at the link, so later sends
// through sink_ pass through it. directory_ moves to the hub's directory before ownDirectory_ is
// released, so it is never left pointing at a destroyed one.
void RoomServer::joinShards(ShardHub& hub, size_t shard) {
    link_ = std::make_unique<ShardLink>(hub, shard, *sink_);
    sink_ = link_.get();
    shard_ = shard;
    directory_ = &hub.directory();
    ownDirectory_.reset();
    startMs_ = hub.startMs;
}

void RoomServer::memberChanged(Session& s) {
    directory_->userRoom(s.userId, s.peer, s.room ? s.room->name() : std::string());
    if (s.mirror && !s.room) leftMirrors_.emplace_back(s.peer, s.joinSerial);
}

void RoomServer::forwardToRoom(Session& s, uint8_t channel, std::string_view message,
                               bool reliable) {
    ShardItem item;
    item.kind = ShardItem::Kind::RoomOp;
    item.peer = s.peer;
    item.channel = channel;
    item.reliable = reliable;
    item.serial = s.joinSerial;
    item.data = message;
    link_->post(static_cast<size_t>(s.roomShard), std::move(item));
}

void RoomServer::joinElsewhere(Session& s, size_t shard) {
    ShardItem item;
    item.kind = ShardItem::Kind::Adopt;
    item.peer = s.peer;
    // Each join gets a new serial so that late answers can be told apart: once it goes from 3 to
    // 4, a Left or JoinEnded still carrying 3 no longer matches and is ignored.
    item.serial = ++s.joinSerial;
    item.data = current_;
    item.member = std::make_shared<ShardItem::Member>(
        ShardItem::Member{s.address, s.appVersion, s.nickname, s.userId, s.properties});
    // Set before the outcome is known; a JoinEnded without ok puts it back to -1.
    s.roomShard = static_cast<int>(shard);
    link_->post(shard, std::move(item));
}

void RoomServer::takeShardItems() {
    link_->hub().take(shard_, shardItems_);
    for (ShardItem& item : shardItems_) onShardItem(item);
    shardItems_.clear();
}

void RoomServer::onShardItem(ShardItem& item) {
    auto it = sessions_.find(item.peer);
    Session* s = it == sessions_.end() ? nullptr : it->second.get();
    switch (item.kind) {
        case ShardItem::Kind::Send:
            return link_->local().send(item.peer, item.channel, item.data, item.reliable);
        case ShardItem::Kind::Disconnect:
            return link_->local().disconnect(item.peer);
        case ShardItem::Kind::Adopt:
            return adopt(item);
        case ShardItem::Kind::RoomOp:
            // Meant for a stand-in of an earlier join, or one already gone: nothing to do.
            if (!s || !s->mirror || s->joinSerial != item.serial) return;
            handleForRoom(*s, item.channel, item.data, item.reliable);
            return;
        case ShardItem::Kind::Gone:
            // Dropped directly, so no Left goes back to the host.
            if (s && s->mirror) dropSession(*s);
            return;
        case ShardItem::Kind::JoinEnded:
            if (!s || s->mirror || s->joinSerial != item.serial) return;
            if (!item.ok) {
                s->roomShard = -1;
            } else if (s->inLobby) {
                // Entering a room leaves the lobby without a word, as on one shard.
                s->inLobby = false;
                // Looked up with find, as operator[] would create an empty lobby for a version
                // that has none.
                auto lobby = lobbies_.find(s->appVersion);
                if (lobby != lobbies_.end()) lobby->second.erase(s->peer);
            }
            return;
        case ShardItem::Kind::Left:
            if (s && !s->mirror && s->joinSerial == item.serial &&
                s->roomShard == static_cast<int>(item.from))
                s->roomShard = -1;
            return;
    }
}

void RoomServer::adopt(ShardItem& item) {
    if (sessions_.count(item.peer)) releaseMirror(item.peer, false);
    const ShardItem::Member& m = *item.member;
    auto owned = std::make_unique<Session>(item.peer, m.address, settings_.messagesPerSecond,
                                           settings_.messageBurst, settings_.streamBytesPerSecond);
    // The reference stays valid after the move into sessions_, because only the pointer moves and
    // the Session keeps its place on the heap.
    Session& s = *owned;
    s.mirror = true;
    s.welcomed = true;
    s.appVersion = m.appVersion;
    s.nickname = m.nickname;
    s.userId = m.userId;
    s.properties = m.properties;
    s.joinSerial = item.serial;
    s.connectedMs = ctx_.nowMs;
    sessions_[item.peer] = std::move(owned);
    ++mirrors_;
    handleForRoom(s, net::kChannelReliable, item.data, true);
    ShardItem answer;
    answer.kind = ShardItem::Kind::JoinEnded;
    answer.peer = item.peer;
    answer.serial = item.serial;
    // Read before releaseMirror, which may destroy s. A failed join needs no Left, since ok =
    // false already tells the host.
    answer.ok = s.room != nullptr;
    if (!s.room) releaseMirror(item.peer, false);
    link_->post(link_->hub().hostShardOf(item.peer), std::move(answer));
}

void RoomServer::handleForRoom(Session& mirror, uint8_t channel, std::string_view message,
                               bool reliable) {
    if (message.empty()) return;
    auto op = static_cast<Op>(static_cast<uint8_t>(message[0]));
    const Route& route = routes()[static_cast<uint8_t>(op)];
    // What a host hands over: room operations, leaving, properties, and the join itself.
    bool handedOver = route.needs == Needs::Room || op == Op::LeaveRoom ||
                      op == Op::SetProperties || op == Op::JoinRoom || op == Op::JoinRandom;
    if (!route.handle || !handedOver || (channel == net::kChannelStream) != route.stream) {
        ++stats_.droppedMalformed;
        return;
    }
    // Kept from before the handler runs, because the handler may take the member out of the room
    // and clear mirror.room, while closeIfEmpty still needs the room that was left.
    Room* room = mirror.room;
    if (route.needs == Needs::Room && !room) {
        ++stats_.droppedNotAllowed;
        return;
    }
    // current_ keeps the operation byte that the handler does not get: of a 5-byte message, the
    // handler sees the last 4.
    current_ = message;
    if (!route.handle(*this, mirror, message.substr(1), reliable)) return malformed(mirror, op);
    if (route.needs == Needs::Room) closeIfEmpty(room);
}

void RoomServer::releaseMirror(net::PeerId peer, bool tellHost) {
    auto it = sessions_.find(peer);
    if (it == sessions_.end() || !it->second->mirror) return;
    if (tellHost) {
        ShardItem left;
        left.kind = ShardItem::Kind::Left;
        left.peer = peer;
        left.serial = it->second->joinSerial;
        // Posted before dropSession, as the serial comes from the session about to go.
        link_->post(link_->hub().hostShardOf(peer), std::move(left));
    }
    dropSession(*it->second);
}

// Before the pass's messages go out: their host learns they left before they can hear of it.
void RoomServer::releaseLeftMirrors() {
    for (auto [peer, serial] : leftMirrors_) {
        auto it = sessions_.find(peer);
        if (it != sessions_.end() && it->second->mirror && it->second->joinSerial == serial &&
            !it->second->room)
            releaseMirror(peer, true);
    }
    leftMirrors_.clear();
}

}  // namespace hh::realtime
