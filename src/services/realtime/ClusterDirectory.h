#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/protocol/Messages.h"

namespace hh::realtime {

// Another room server of the same deployment, as the directory last saw it.
struct PeerServer {
    std::string id;
    std::string host;  // where clients reach its room service
    uint16_t port = 0;
    uint32_t sessions = 0;
    uint32_t rooms = 0;
};

// A room that another server hosts.
struct RemoteRoom {
    std::string server;  // PeerServer::id
    std::string appVersion;
    net::msg::RoomListEntry entry;
};

struct RemoteUser {
    std::string server;
    std::string room;  // empty: in that server's lobby
};

// What this server publishes of itself each second: load, every room (listed or not) and
// where each of its users is.
struct LocalState {
    size_t shard = 0;  // of the room service's threads; the server's state is every shard's
    uint32_t sessions = 0;
    std::vector<std::pair<std::string, net::msg::RoomListEntry>> rooms;  // by app version
    std::vector<std::pair<std::string, std::string>> users;              // user id, room name
};

// The rooms, servers and users of the other servers of a deployment. The room server calls it
// on its own thread; an implementation does its networking elsewhere and never blocks here.
class ClusterDirectory {
  public:
    virtual ~ClusterDirectory() = default;

    // False while the shared directory cannot be reached: cross-server operations are refused.
    virtual bool reachable() const = 0;
    // One shard's part of this server's state, handed over once a second.
    virtual void publish(LocalState state) = 0;
    // A room of this server changed or closed (kRoomRemoved set): the others hear at once.
    virtual void roomChanged(const std::string& appVersion,
                             const net::msg::RoomListEntry& entry) = 0;

    virtual std::vector<RemoteRoom> rooms(const std::string& appVersion) const = 0;
    virtual std::optional<RemoteRoom> findRoom(const std::string& appVersion,
                                               const std::string& name) const = 0;
    virtual std::optional<RemoteUser> findUser(const std::string& userId) const = 0;
    virtual std::optional<PeerServer> server(const std::string& id) const = 0;
    virtual std::vector<PeerServer> servers() const = 0;
    // Entries of other servers' rooms that changed, appeared or went (kRoomRemoved) since the
    // last call, by app version, for the lobbies.
    virtual std::vector<std::pair<std::string, net::msg::RoomListEntry>> takeChanges() = 0;
};

}  // namespace hh::realtime
