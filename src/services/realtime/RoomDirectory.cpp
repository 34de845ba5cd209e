/*
 * Keeps, behind one mutex, the state that several shards read and write: rooms by version and
 * name, a queue of lobby changes, connections by user, and counts per address and per guesser. A
 * room's name is claimed first and described later, so it can be looked up by name at once, while
 * listings and random joins pass over it until its entry is filled in. Lobby changes are numbered
 * from a moving base and each shard has a cursor into them; an entry goes once the slowest cursor
 * is past it. Lookups return copies, since nothing may point into the maps after the lock is
 * released.
 */
#include "RoomDirectory.h"

#include <algorithm>

#include "platform/net/protocol/Protocol.h"

namespace hh::realtime {

// All cursors start at 0, the same as the feed's base, so a shard misses nothing announced before
// its first read. The cast makes the seconds-to-milliseconds product 64 bits wide: 5,000,000
// seconds is 5,000,000,000 ms, more than 32 bits hold.
RoomDirectory::RoomDirectory(const ServerSettings& settings, size_t shards)
    : maxRooms_(settings.maxRooms),
      cursors_(shards, 0),
      moderator_(settings.moderatorAttempts, uint64_t{settings.moderatorWindowSeconds} * 1000,
                 settings.guessBackoffMs),
      roomCode_(settings.roomCodeAttempts, uint64_t{settings.roomCodeWindowSeconds} * 1000,
                settings.guessBackoffMs) {}

// The lookup and the insertion share one lock, so two shards creating the same name at once cannot
// both succeed. The name is tested before the limit: a duplicate in a full directory counts as
// taken, with `full` left false.
bool RoomDirectory::reserve(const RoomKey& key, size_t shard, bool& full) {
    std::lock_guard lock(mutex_);
    full = false;
    if (rooms_.count(key)) return false;
    if (rooms_.size() >= maxRooms_) {
        full = true;
        return false;
    }
    rooms_.emplace(key, RoomEntry{shard, false, {}});
    return true;
}

void RoomDirectory::release(const RoomKey& key) {
    std::lock_guard lock(mutex_);
    rooms_.erase(key);
}

std::optional<size_t> RoomDirectory::shardOf(const RoomKey& key) const {
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(key);
    if (it == rooms_.end()) return std::nullopt;
    return it->second.shard;
}

void RoomDirectory::describe(const RoomKey& key, const net::msg::RoomListEntry& entry) {
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(key);
    // A description that arrives after release is dropped, so it cannot bring a closed room back.
    if (it == rooms_.end()) return;
    it->second.described = true;
    it->second.entry = entry;
}

std::vector<std::pair<size_t, net::msg::RoomListEntry>> RoomDirectory::listing(
    const std::string& appVersion) const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<size_t, net::msg::RoomListEntry>> out;
    // Keys sort by version, then name, and the empty string sorts before every other name, so the
    // scan starts at the version's first room and stops at the first key of another version.
    for (auto it = rooms_.lower_bound({appVersion, ""});
         it != rooms_.end() && it->first.first == appVersion; ++it)
        if (it->second.described && (it->second.entry.flags & net::kRoomVisible))
            out.emplace_back(it->second.shard, it->second.entry);
    return out;
}

std::optional<std::pair<std::string, size_t>> RoomDirectory::randomCandidate(
    const std::string& appVersion, uint8_t limit, const net::PropertyMap& expected,
    size_t exceptShard) const {
    std::lock_guard lock(mutex_);
    for (auto it = rooms_.lower_bound({appVersion, ""});
         it != rooms_.end() && it->first.first == appVersion; ++it) {
        const RoomEntry& r = it->second;
        const net::msg::RoomListEntry& e = r.entry;
        if (r.shard == exceptShard || !r.described) continue;
        if (!(e.flags & net::kRoomVisible) || !(e.flags & net::kRoomOpen) ||
            (e.flags & net::kRoomNeedsCode))
            continue;
        // A request for limit 4 passes over a room with limit 8, while a request for 0 takes
        // either. A room with limit 4 and 4 players is full; one with limit 0 never counts as full
        // here.
        if ((limit != 0 && e.limit != limit) || (e.limit != 0 && e.players >= e.limit)) continue;
        // Each expected key must be present with an equal value; an empty filter matches every
        // room. The values are those last described, so the shard that holds the room still has to
        // decide on the join.
        bool matches = std::all_of(expected.begin(), expected.end(), [&](const auto& kv) {
            auto p = e.properties.find(kv.first);
            return p != e.properties.end() && p->second == kv.second;
        });
        if (matches) return std::make_pair(it->first.second, r.shard);
    }
    return std::nullopt;
}

void RoomDirectory::announce(const std::string& appVersion, net::msg::RoomListEntry entry) {
    std::lock_guard lock(mutex_);
    feed_.emplace_back(appVersion, std::move(entry));
}

void RoomDirectory::readFeed(
    size_t shard,
    const std::function<void(const std::string&, const net::msg::RoomListEntry&)>& fn) {
    std::lock_guard lock(mutex_);
    // With base 10 and three entries, `end` is 13; a cursor at 11 reads numbers 11 and 12, at
    // indexes 1 and 2.
    uint64_t end = feedBase_ + feed_.size();
    for (uint64_t seq = std::max(cursors_[shard], feedBase_); seq < end; ++seq) {
        const auto& [version, entry] = feed_[static_cast<size_t>(seq - feedBase_)];
        // This runs with the lock held, so `fn` must not call back into the directory: the mutex
        // is not recursive.
        fn(version, entry);
    }
    cursors_[shard] = end;
    // What every shard has read is gone.
    uint64_t oldest = *std::min_element(cursors_.begin(), cursors_.end());
    // With cursors at 13 and 11 the base moves up to 11. A shard that stops reading holds the
    // queue back for all.
    while (feedBase_ < oldest) {
        feed_.pop_front();
        ++feedBase_;
    }
}

void RoomDirectory::userOnline(const std::string& userId, net::PeerId peer) {
    std::lock_guard lock(mutex_);
    // A user with two connections has two entries, told apart by peer id.
    users_.emplace(userId, std::make_pair(peer, std::string()));
}

void RoomDirectory::userOffline(const std::string& userId, net::PeerId peer) {
    std::lock_guard lock(mutex_);
    auto [from, to] = users_.equal_range(userId);
    for (auto it = from; it != to; ++it)
        if (it->second.first == peer) {
            // Erasing invalidates the iterator, so the loop must end here.
            users_.erase(it);
            return;
        }
}

void RoomDirectory::userRoom(const std::string& userId, net::PeerId peer, const std::string& room) {
    std::lock_guard lock(mutex_);
    auto [from, to] = users_.equal_range(userId);
    for (auto it = from; it != to; ++it)
        if (it->second.first == peer) it->second.second = room;
}

std::optional<std::string> RoomDirectory::presence(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    auto it = users_.find(userId);
    if (it == users_.end()) return std::nullopt;
    return it->second.second;
}

bool RoomDirectory::userInRoom(const std::string& userId, const std::string& room) const {
    std::lock_guard lock(mutex_);
    auto [from, to] = users_.equal_range(userId);
    for (auto it = from; it != to; ++it)
        if (!room.empty() && it->second.second == room) return true;
    return false;
}

bool RoomDirectory::addressJoined(const std::string& host, uint32_t limit) {
    std::lock_guard lock(mutex_);
    uint32_t& n = addresses_[host];
    if (n >= limit) return false;
    ++n;
    return true;
}

void RoomDirectory::addressLeft(const std::string& host) {
    std::lock_guard lock(mutex_);
    auto it = addresses_.find(host);
    // Dropping the entry at zero keeps the map from growing with every host that ever connected.
    if (it != addresses_.end() && --it->second == 0) addresses_.erase(it);
}

bool RoomDirectory::guessAllowed(Guess kind, const std::string& key, uint64_t nowMs) const {
    std::lock_guard lock(mutex_);
    return limiter(kind).allowed(key, nowMs);
}

void RoomDirectory::guessFailed(Guess kind, const std::string& key, uint64_t nowMs) {
    std::lock_guard lock(mutex_);
    limiter(kind).failed(key, nowMs);
}

void RoomDirectory::guessForget(Guess kind, const std::string& key) {
    std::lock_guard lock(mutex_);
    limiter(kind).forget(key);
}

void RoomDirectory::pruneGuesses(uint64_t nowMs) {
    std::lock_guard lock(mutex_);
    moderator_.prune(nowMs);
    roomCode_.prune(nowMs);
}

}  // namespace hh::realtime
