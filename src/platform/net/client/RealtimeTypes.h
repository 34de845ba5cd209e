#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/protocol/Protocol.h"
#include "platform/net/protocol/StreamCodec.h"
#include "platform/net/protocol/Value.h"

namespace hh::net {

struct ClientSettings {
    std::string appVersion = "1.0";
    std::string nickname;
    std::string ticket;   // session ticket from the accounts service
    std::string guestId;  // development servers only, without a ticket
    int sendRate = 10;    // state stream sends per second
    bool autoSceneSync = true;
    uint32_t pingIntervalMs = 1000;
};

struct PlayerInfo {
    int actor = 0;
    std::string nickname;
    std::string userId;
    PropertyMap properties;
    bool isLocal = false;
};

// One row of the lobby's room list.
struct RoomListEntry {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool open = true;
    bool visible = true;
    bool removed = false;
    bool needsCode = false;
    PropertyMap properties;  // the published keys only (never the code)
};

struct RoomCreateOptions {
    uint8_t maxPlayers = 0;
    bool visible = true;
    bool open = true;
    PropertyMap properties;
    std::vector<std::string> lobbyKeys;
};

struct FriendInfo {
    std::string userId;
    bool online = false;
    std::string room;  // empty when not in a room
};

// Who sent a remote call, as the server stamped it.
struct RpcSender {
    int actor = 0;  // 0: the server itself
    std::string nickname;
    std::string userId;
};

// A networked object's view as the client library sees it. The World's network view
// component implements it; tests may use plain objects.
class NetworkedObject {
  public:
    virtual ~NetworkedObject() = default;
    virtual void receiveRpc(const std::string& method, const Value::Array& args,
                            const RpcSender& sender) = 0;
    virtual void writeStream(StreamWriter& writer) = 0;
    virtual void readStream(StreamReader& reader) = 0;
    virtual SendMode sendMode() const = 0;
    virtual void attached(uint32_t /*viewId*/) {}
    virtual void ownerChanged(int /*owner*/) {}
};

// The callbacks game code reacts to. All run on the main thread inside the client's pump.
class RealtimeListener {
  public:
    virtual ~RealtimeListener() = default;
    virtual void onConnectedToMaster() {}
    virtual void onDisconnected(int32_t /*code*/) {}
    virtual void onJoinedLobby() {}
    virtual void onLeftLobby() {}
    virtual void onRoomListUpdate(const std::vector<RoomListEntry>& /*changes*/) {}
    virtual void onCreatedRoom() {}
    virtual void onCreateRoomFailed(int32_t /*code*/, const std::string& /*message*/) {}
    virtual void onJoinedRoom() {}
    virtual void onJoinRoomFailed(int32_t /*code*/, const std::string& /*message*/) {}
    virtual void onJoinRandomFailed(int32_t /*code*/, const std::string& /*message*/) {}
    virtual void onLeftRoom() {}
    virtual void onPlayerEnteredRoom(const PlayerInfo& /*player*/) {}
    virtual void onPlayerLeftRoom(const PlayerInfo& /*player*/) {}
    virtual void onRoomPropertiesChanged(const PropertyMap& /*changes*/) {}
    virtual void onPlayerPropertiesChanged(const PlayerInfo& /*player*/,
                                           const PropertyMap& /*changes*/) {}
    virtual void onMasterClientSwitched(int /*actor*/) {}
    virtual void onFriendList(const std::vector<FriendInfo>& /*friends*/) {}
    virtual void onKicked(int32_t /*code*/, const std::string& /*reason*/) {}
    virtual void onVoteKickProgress(int /*voter*/, int /*target*/, int /*agreed*/, int /*needed*/,
                                    const std::string& /*reason*/) {}
    virtual void onVoteKickEnded(int /*voter*/, int /*target*/, bool /*banned*/) {}
    virtual void onModeratorVerified() {}
    virtual void onOperationFailed(Op /*op*/, int32_t /*code*/, const std::string& /*message*/) {}
};

}  // namespace hh::net
