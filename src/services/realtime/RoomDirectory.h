#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "GuessLimiter.h"
#include "ServerSettings.h"
#include "platform/net/protocol/Messages.h"
#include "platform/net/protocol/Transport.h"

namespace hh::realtime {

// What every shard of one server shares: which shard holds each room and its latest lobby
// entry, the lobby's feed of room changes, who is online and in which room, and the guess
// counts. Rooms themselves stay with their shard; this holds only what crosses rooms. Every
// call takes the lock, so no caller holds a reference into it.
class RoomDirectory {
  public:
    using RoomKey = std::pair<std::string, std::string>;  // application version, room name

    RoomDirectory(const ServerSettings& settings, size_t shards);

    // False when the name is taken (or the room limit reached: `full` set).
    bool reserve(const RoomKey& key, size_t shard, bool& full);
    void release(const RoomKey& key);
    std::optional<size_t> shardOf(const RoomKey& key) const;
    // The room's current lobby entry (the lobby's full list and join-random read it).
    void describe(const RoomKey& key, const net::msg::RoomListEntry& entry);
    // Every visible room of the version with its shard, in name order.
    std::vector<std::pair<size_t, net::msg::RoomListEntry>> listing(
        const std::string& appVersion) const;
    // The first room of another shard that join-random may pick, in name order.
    std::optional<std::pair<std::string, size_t>> randomCandidate(const std::string& appVersion,
                                                                  uint8_t limit,
                                                                  const net::PropertyMap& expected,
                                                                  size_t exceptShard) const;

    // The lobby's feed: entries in the order they were announced; each shard reads what it
    // has not read yet and sends it to its own lobby members.
    void announce(const std::string& appVersion, net::msg::RoomListEntry entry);
    void readFeed(
        size_t shard,
        const std::function<void(const std::string&, const net::msg::RoomListEntry&)>& fn);

    // Presence: connections by user, with the room each is in ("" for none).
    void userOnline(const std::string& userId, net::PeerId peer);
    void userOffline(const std::string& userId, net::PeerId peer);
    void userRoom(const std::string& userId, net::PeerId peer, const std::string& room);
    // Whether the user is online, and the room its connection is in ("" for none).
    std::optional<std::string> presence(const std::string& userId) const;
    bool userInRoom(const std::string& userId, const std::string& room) const;

    // Connections per address (IP without port) over every shard: false, and nothing
    // counted, when the address already holds `limit`.
    bool addressJoined(const std::string& host, uint32_t limit);
    void addressLeft(const std::string& host);

    // Guess counts over every shard: moderator passwords and room codes.
    enum class Guess : uint8_t { Moderator, RoomCode };
    bool guessAllowed(Guess kind, const std::string& key, uint64_t nowMs) const;
    void guessFailed(Guess kind, const std::string& key, uint64_t nowMs);
    void guessForget(Guess kind, const std::string& key);
    void pruneGuesses(uint64_t nowMs);

  private:
    struct RoomEntry {
        size_t shard;
        bool described = false;
        net::msg::RoomListEntry entry;
    };
    GuessLimiter& limiter(Guess kind) const {
        return kind == Guess::Moderator ? moderator_ : roomCode_;
    }

    uint32_t maxRooms_;
    mutable std::mutex mutex_;
    std::map<RoomKey, RoomEntry> rooms_;
    std::deque<std::pair<std::string, net::msg::RoomListEntry>> feed_;
    uint64_t feedBase_ = 0;  // sequence number of feed_.front()
    std::vector<uint64_t> cursors_;
    std::unordered_multimap<std::string, std::pair<net::PeerId, std::string>> users_;
    std::unordered_map<std::string, uint32_t> addresses_;
    mutable GuessLimiter moderator_;
    mutable GuessLimiter roomCode_;
};

}  // namespace hh::realtime
