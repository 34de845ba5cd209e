/*
 * Routes packets and disconnects by the peer's host shard: with 4 shards, peer 6 belongs to shard
 * (6 - 1) % 4 = 1, so shard 1 calls local_ at once and the others queue a ShardItem until flush().
 */
#include "ShardLink.h"

namespace hh::realtime {

void ShardLink::send(net::PeerId peer, uint8_t channel, std::string_view data, bool reliable) {
    size_t host = hub_.hostShardOf(peer);
    if (host == shard_) return local_.send(peer, channel, data, reliable);
    ShardItem item;
    item.kind = ShardItem::Kind::Send;
    item.peer = peer;
    item.channel = channel;
    item.reliable = reliable;
    item.data = data;
    post(host, std::move(item));
}

void ShardLink::disconnect(net::PeerId peer) {
    size_t host = hub_.hostShardOf(peer);
    if (host == shard_) return local_.disconnect(peer);
    ShardItem item;
    item.kind = ShardItem::Kind::Disconnect;
    item.peer = peer;
    post(host, std::move(item));
}

// 0 stands for a peer on another shard, whose round trip local_ can't tell.
uint32_t ShardLink::roundTripMs(net::PeerId peer) const {
    return hub_.hostShardOf(peer) == shard_ ? local_.roundTripMs(peer) : 0;
}

void ShardLink::post(size_t shard, ShardItem item) {
    item.from = shard_;
    out_[shard].push_back(std::move(item));
}

void ShardLink::flush() {
    // hub_.post leaves out_[i] empty for the next pass and ignores an empty batch.
    for (size_t i = 0; i < out_.size(); ++i) hub_.post(i, out_[i]);
}

}  // namespace hh::realtime
