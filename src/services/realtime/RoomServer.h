#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "ClusterDirectory.h"
#include "GuessLimiter.h"
#include "Outbox.h"
#include "PasswordChecks.h"
#include "Room.h"
#include "RoomDirectory.h"
#include "ServerContext.h"
#include "ServerSettings.h"
#include "Session.h"
#include "ShardLink.h"
#include "platform/net/protocol/Clock.h"
#include "platform/net/protocol/Messages.h"
#include "platform/net/protocol/Protocol.h"
#include "platform/net/protocol/Transport.h"

namespace hh::realtime {

// The room service: sessions, lobby, room directory and the dispatch of every operation. It
// sees packets through PacketHandler and answers through a PacketSink, so the same server runs
// over ENet and over the in-memory network of tests.
class RoomServer final : public net::PacketHandler {
  public:
    using LogSink = std::function<void(std::string_view)>;

    RoomServer(ServerSettings settings, net::PacketSink& sink, const net::Clock& clock,
               LogSink log = {});
    ~RoomServer() override;

    void peerConnected(net::PeerId peer, std::string address) override;
    void peerReceived(net::PeerId peer, uint8_t channel, std::string_view data,
                      bool reliable) override;
    void peerDisconnected(net::PeerId peer) override;
    void service(uint64_t nowMs) override;

    // 32-bit wrapping milliseconds shared by every client.
    uint32_t serverTimeMs() const;
    const ServerStats& stats() const { return stats_; }
    const OutboxStats& outboxStats() const { return outbox_.stats(); }
    const ServerSettings& settings() const { return settings_; }
    // Connections this server hosts (stand-ins for other shards' connections not counted).
    size_t sessionCount() const { return sessions_.size() - mirrors_; }
    size_t roomCount() const { return rooms_.size(); }
    const Room* findRoom(const std::string& appVersion, const std::string& name) const;
    template <class Visit>
    void forEachRoom(Visit&& visit) const {
        for (const auto& [key, room] : rooms_) visit(*room);
    }
    // Accounts the global blacklist names are refused at admission.
    void setBanCheck(std::function<bool(const std::string& userId)> banned) {
        banned_ = std::move(banned);
    }
    // Whether two accounts are friends, as the accounts service records it. With it, presence
    // is answered for the asker's friends only and a friend of a member may enter a coded room
    // without its code; without it, a server that admits guests answers presence for anyone
    // and one that does not reads everybody as offline.
    void setFriendCheck(
        std::function<bool(const std::string& userId, const std::string& otherId)> friends) {
        friends_ = std::move(friends);
    }
    // The other servers of the deployment (none: this server is alone). Rooms, users and load
    // are published to it; rooms it lists are offered in the lobby and joined by moving the
    // client there with a fresh ticket.
    void setClusterDirectory(ClusterDirectory* cluster) { cluster_ = cluster; }
    // Whether a connection of this user is in a room of this name (the voice relay's check).
    // Safe from any thread: it reads the shared directory.
    bool userInRoom(const std::string& userId, const std::string& roomName) const;

    // Makes this server one shard of several, before any traffic: it hosts the connections
    // its own socket accepts and holds the rooms they create; members of its rooms hosted
    // elsewhere, and rooms held elsewhere, are reached through the hub.
    void joinShards(ShardHub& hub, size_t shard);

  private:
    // One row of the op table: which state a session must be in to send it, and the handler
    // that decodes the whole message before it calls on(). A malformed message is counted and
    // dropped before anything changes.
    enum class Needs : uint8_t { Hello, Welcome, Room };
    struct Route {
        bool (*handle)(RoomServer&, Session&, std::string_view body, bool reliable) = nullptr;
        Needs needs = Needs::Welcome;
        bool stream = false;
    };
    using RouteTable = std::array<Route, 256>;
    static const RouteTable& routes();
    template <class M>
    static void route(RouteTable& table, Needs needs);

    void handle(Session& s, uint8_t channel, std::string_view message, bool reliable);
    void malformed(Session& s, net::Op op);

    // Shards (RoomServerShards.cpp).
    bool inRoom(const Session& s) const { return s.room || s.roomShard >= 0; }
    void takeShardItems();
    void onShardItem(ShardItem& item);
    // A stand-in's message for its room, checked and rate-limited by its host already.
    void handleForRoom(Session& mirror, uint8_t channel, std::string_view message, bool reliable);
    void forwardToRoom(Session& s, uint8_t channel, std::string_view message, bool reliable);
    // Hands the current join message to the shard that holds the room.
    void joinElsewhere(Session& s, size_t shard);
    void adopt(ShardItem& item);
    void releaseMirror(net::PeerId peer, bool tellHost);
    void releaseLeftMirrors();
    void memberChanged(Session& s);
    void dropSession(Session& s);

    // Handlers, by message.
    void on(Session& s, net::msg::Hello& m);
    void on(Session& s, net::msg::Ping& m);
    void on(Session& s, net::msg::JoinLobby&) { joinLobby(s); }
    void on(Session& s, net::msg::LeaveLobby&) { leaveLobby(s); }
    void on(Session& s, net::msg::CreateRoom& m);
    void on(Session& s, net::msg::JoinRoom& m);
    void on(Session& s, net::msg::JoinRandom& m);
    void on(Session& s, net::msg::LeaveRoom& m);
    void on(Session& s, net::msg::SetProperties& m);
    void on(Session& s, net::msg::FindFriends& m);
    bool friendOfMember(const Session& s, const Room& room) const;
    void on(Session& s, net::msg::Rpc& m);
    void on(Session& s, net::msg::Instantiate& m);
    void on(Session& s, net::msg::Destroy& m);
    void on(Session& s, net::msg::TransferOwnership& m);
    void on(Session& s, net::msg::SetMaster& m);
    void on(Session& s, net::msg::StreamBatch& m, bool reliable);
    void on(Session& s, net::msg::LoadScene& m);
    void on(Session& s, net::msg::ModeratorKick& m);
    void on(Session& s, net::msg::VoteKickStart& m);
    void on(Session& s, net::msg::VoteKickAgree& m);

    // Cross-server parts (RoomServerCluster.cpp); each is a no-op without a directory.
    void publishToCluster();
    void clusterRoomChanged(const Room& room, bool removed);
    void appendRemoteRooms(const std::string& appVersion, net::msg::RoomList& list) const;
    // Other servers' room changes into the shards' shared feed; true when there were any.
    bool takeRemoteChanges();
    // True when the request was answered here: moved to another server, or refused.
    bool joinOnAnotherServer(Session& s, const std::string& name);
    bool createOnAnotherServer(Session& s, const std::string& name);
    bool joinRandomOnAnotherServer(Session& s, const net::msg::JoinRandom& m);
    // Fills in a user this server does not hold, from another server.
    void remotePresence(net::msg::Friend& entry) const;
    void moveTo(Session& s, const PeerServer& server, net::Op op);

    void joinLobby(Session& s);
    void leaveLobby(Session& s);
    // False, with a failure answer for `op`, when the room's snapshot is too large to take.
    bool enter(Session& s, Room& room, net::Op op);
    void closeQuietSessions();
    void finishPasswordChecks();
    bool guessAllowed(RoomDirectory::Guess kind, const Session& s) const;
    void guessFailed(RoomDirectory::Guess kind, const std::string& address,
                     const std::string& user);
    void closeIfEmpty(Room* room);
    void refuse(Session& s, int32_t code, std::string_view message);
    void fail(Session& s, net::Op op, int32_t code, std::string_view message);
    void roomChanged(Room& room);
    void flushLobby();
    void logLine(std::string_view text);

    ServerSettings settings_;
    net::PacketSink* sink_;
    const net::Clock& clock_;
    LogSink log_;
    std::function<bool(const std::string&)> banned_;
    std::function<bool(const std::string&, const std::string&)> friends_;
    uint64_t startMs_;
    ServerStats stats_;
    Outbox outbox_;
    ServerContext ctx_;
    std::unordered_map<net::PeerId, std::unique_ptr<Session>> sessions_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Room>> rooms_;
    std::map<std::string, std::set<net::PeerId>> lobbies_;  // by application version
    std::set<std::pair<std::string, std::string>> dirtyRooms_;
    std::map<std::string, std::vector<net::msg::RoomListEntry>> removedRooms_;  // by version
    uint64_t lastDropLogMs_ = 0;
    // Rooms by name over every shard, presence and guess counts: this server's own, or the
    // one its shards share.
    std::unique_ptr<RoomDirectory> ownDirectory_;
    RoomDirectory* directory_;
    std::unique_ptr<ShardLink> link_;
    size_t shard_ = 0;
    size_t mirrors_ = 0;
    // Stand-ins their room let go (leave, ban, kick), by join number: released by the pass.
    std::vector<std::pair<net::PeerId, uint32_t>> leftMirrors_;
    std::vector<net::PeerId> forgetAfterFlush_;
    std::vector<ShardItem> shardItems_;
    std::string_view current_;  // the message being handled
    struct PendingKick {
        net::PeerId peer;
        int target;
        std::string room, address, userId;
    };
    std::unordered_map<uint64_t, PendingKick> pendingKicks_;
    uint64_t nextCheck_ = 1;
    PasswordChecks passwordChecks_;  // last: its threads stop before the rest goes
    ClusterDirectory* cluster_ = nullptr;
    uint64_t lastPublishMs_ = 0;
    static constexpr uint64_t kRoomTickMs = 100;
    uint64_t lastRoomTickMs_ = 0;
};

}  // namespace hh::realtime
