#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "RedisConnection.h"
#include "services/realtime/ClusterDirectory.h"

namespace hh::cluster {

struct ClusterSettings {
    std::string redisHost = "127.0.0.1";
    int redisPort = 6379;
    std::string prefix = "hh:";  // of every key and channel, so deployments can share a Redis
    std::string serverId;        // unique in the deployment
    std::string host;            // where clients reach this server's room service
    uint16_t port = 0;
    uint32_t entryTtlMs = 3000;  // a server silent this long has left the directory
    uint32_t refreshMs = 1000;
    uint32_t retryMs = 500;
    uint32_t changeBatchMs = 50;  // room changes are sent at most this often
};

// The directory of a deployment's room servers in Redis. Each server writes its load, rooms
// and users every second under keys that expire, so a server that dies leaves within the
// expiry; room changes go at once over pub/sub, so every lobby sees them within a moment.
// All Redis traffic runs on the directory's own thread; the room server only reads the last
// snapshot and hands over its state, under a lock held briefly.
class RedisDirectory final : public realtime::ClusterDirectory {
  public:
    using LogSink = std::function<void(const std::string&)>;  // called from the directory's thread

    RedisDirectory(ClusterSettings settings, LogSink log);
    ~RedisDirectory() override;
    RedisDirectory(const RedisDirectory&) = delete;
    RedisDirectory& operator=(const RedisDirectory&) = delete;

    void start();
    void stop();

    bool reachable() const override { return reachable_.load(); }
    void publish(realtime::LocalState state) override;
    void roomChanged(const std::string& appVersion, const net::msg::RoomListEntry& entry) override;
    std::vector<realtime::RemoteRoom> rooms(const std::string& appVersion) const override;
    std::optional<realtime::RemoteRoom> findRoom(const std::string& appVersion,
                                                 const std::string& name) const override;
    std::optional<realtime::RemoteUser> findUser(const std::string& userId) const override;
    std::optional<realtime::PeerServer> server(const std::string& id) const override;
    std::vector<realtime::PeerServer> servers() const override;
    std::vector<std::pair<std::string, net::msg::RoomListEntry>> takeChanges() override;

  private:
    using RoomKey = std::pair<std::string, std::string>;  // app version, name
    struct KnownRoom {
        realtime::RemoteRoom room;
        std::string encoded;  // to tell a change from a refresh
    };
    struct Override {  // a change heard over pub/sub, newer than the hashes for a while
        std::optional<KnownRoom> room;  // none: removed
        std::string server;
        uint64_t atMs = 0;
    };

    void run();
    bool connect();
    void disconnected(const std::string& why);
    bool writeOwnState();
    bool readOthers();
    bool sendChanges();
    void readSubscription(int waitMs);
    void applyPublished(std::string_view payload);
    void replaceRooms(std::map<RoomKey, KnownRoom> fresh);  // with the lock held
    std::string key(std::string_view kind, std::string_view id) const;

    ClusterSettings settings_;
    LogSink log_;
    std::atomic<bool> reachable_{false};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;

    RedisConnection commands_;
    RedisConnection subscriber_;
    uint64_t lostSinceMs_ = 0;
    bool triedOnce_ = false;

    mutable std::mutex mutex_;
    // Handed over by the room server.
    std::map<size_t, realtime::LocalState> ownStates_;  // by shard
    std::map<RoomKey, std::string> ownChanges_;         // latest encoded entry per room
    // Seen of the others.
    std::map<std::string, realtime::PeerServer> servers_;
    std::map<RoomKey, KnownRoom> rooms_;
    std::unordered_map<std::string, realtime::RemoteUser> users_;
    std::map<RoomKey, Override> overrides_;
    std::vector<std::pair<std::string, net::msg::RoomListEntry>> changes_;
};

// A room's entry as stored and published, and back.
std::string encodeRoomEntry(const net::msg::RoomListEntry& entry);
bool decodeRoomEntry(std::string_view bytes, net::msg::RoomListEntry& entry);

}  // namespace hh::cluster
