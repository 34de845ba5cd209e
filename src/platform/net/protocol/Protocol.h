#pragma once

#include <cstdint>
#include <string_view>

// The room service's wire protocol, shared by the server and the client library. Every message
// starts with one operation byte; the layouts below use the WireWriter vocabulary (varint,
// u8, u32, f32, str = varint length + bytes, value = MessagePack Value).
namespace hh::net {

constexpr uint32_t kProtocolVersion = 2;

// ENet channels. Operations, events, calls and properties go on the reliable ordered channel;
// state streams on the sequenced one.
enum Channel : uint8_t { kChannelReliable = 0, kChannelStream = 1, kChannelCount = 2 };

enum class Op : uint8_t {
    // Client to server.
    Hello = 1,          // varint protocol, str appVersion, str nickname, str ticket, str guestId,
                        // u32 clientTimeMs
    Ping,               // u32 clientTimeMs
    JoinLobby,          //
    LeaveLobby,         //
    CreateRoom,         // str name, u8 limit, u8 RoomFlags, value props, value lobbyKeys
    JoinRoom,           // str name, str code
    JoinRandom,         // value expected props, u8 limit (0: any)
    LeaveRoom,          //
    SetProperties,      // u8 scope (0: the room, 1: the sender as a player), value props
    Rpc,                // u8 target | kRpcReplaceFlag, varint viewId, str method, value args
    Instantiate,        // str template, varint n, n × varint viewId, f32 x, y, z, rotation,
                        // u8 InstantiateFlags, value data
    Destroy,            // varint viewId (any view of the group)
    TransferOwnership,  // varint viewId, varint newOwner
    SetMaster,          // varint expected current master (the sender becomes master)
    StreamBatch,        // stream records (StreamFraming.h)
    LoadScene,          // str scene (master only)
    FindFriends,        // value array of user ids
    ModeratorKick,      // str password, varint target actor
    VoteKickStart,      // varint target actor, str reason
    VoteKickAgree,      // varint voter actor

    // Server to client.
    Welcome = 64,       // str userId, u32 serverTimeMs, u32 echoed clientTimeMs
    Refused,            // varint code, str message; the server then disconnects
    Pong,               // u32 echoed clientTimeMs, u32 serverTimeMs
    LobbyJoined,        //
    LobbyLeft,          //
    RoomList,           // u8 full, varint n, n × RoomListEntry
    OpFailed,           // u8 op, varint code, str message
    Joined,             // str room, varint me, varint master, u8 limit, u8 RoomFlags, str scene,
                        // value roomProps, varint n, n × Player, varint m, m × (viewId, owner)
    Left,               //
    PlayerJoined,       // Player
    PlayerLeft,         // varint actor
    PropertiesChanged,  // varint sender, varint actor (0: room), value props (null deletes)
    MasterChanged,      // varint actor
    RpcEvent,           // varint sender, varint viewId, str method, value args
    Instantiated,       // varint creator, str template, varint n, n × (viewId, owner),
                        // f32 x, y, z, rotation, u8 InstantiateFlags, value data
    Destroyed,          // varint viewId (root of the group)
    OwnerChanged,       // varint sender, varint viewId, varint owner
    StreamRelay,        // stream records (StreamFraming.h)
    SceneChanged,       // str scene
    Kicked,             // varint code, str message
    FriendsInfo,        // varint n, n × (str userId, u8 online, str room)
    VoteKickProgress,   // varint voter, varint target, varint agreed, varint needed, str reason
    VoteKickEnded,      // varint voter, varint target, u8 banned
    ReplayEnd,          // the cached events of the room have all been sent
};

// RoomListEntry: str name, u8 players, u8 limit, u8 RoomFlags, value published props.
// Player: varint actor, str nickname, str userId, value props.

enum RoomFlags : uint8_t {
    kRoomOpen = 1,
    kRoomVisible = 2,
    kRoomRemoved = 4,    // lobby lists only
    kRoomNeedsCode = 8,  // lobby lists only: the room has a code; the code itself is never listed
};

enum InstantiateFlags : uint8_t { kInstantiateRoomOwned = 1 };

enum class RpcTarget : uint8_t { All = 0, Others = 1, AllBuffered = 2, OthersBuffered = 3 };
// Set on a buffered call: it replaces earlier cached calls of the same method on the same view.
constexpr uint8_t kRpcReplaceFlag = 0x10;

constexpr bool isBuffered(RpcTarget t) {
    return t == RpcTarget::AllBuffered || t == RpcTarget::OthersBuffered;
}

enum class SendMode : uint8_t { Off = 0, Unreliable = 1, UnreliableOnChange = 2 };

// View ids: actor × kViewIdsPerActor + n (n from 1). Ids below kViewIdsPerActor belong to
// objects placed in scenes (their ids come from scene data).
constexpr uint32_t kViewIdsPerActor = 1000;
constexpr uint32_t actorOfViewId(uint32_t viewId) {
    return viewId / kViewIdsPerActor;
}

// Result codes. The first block keeps the values game code already knows.
namespace code {
constexpr int32_t Ok = 0;
constexpr int32_t GameIdAlreadyExists = 32766;
constexpr int32_t GameFull = 32765;
constexpr int32_t GameClosed = 32764;
constexpr int32_t NoRandomMatchFound = 32760;
constexpr int32_t GameDoesNotExist = 32758;
constexpr int32_t WrongRoomCode = 32749;
constexpr int32_t BannedFromRoom = 32748;
constexpr int32_t InvalidOperation = -2;
constexpr int32_t NotAllowed = -3;
constexpr int32_t InvalidTicket = -4;
constexpr int32_t ProtocolMismatch = -5;
constexpr int32_t ServerFull = -6;
constexpr int32_t TooManyAttempts = -7;
constexpr int32_t CacheFull = -8;
constexpr int32_t Kicked = -9;
}  // namespace code

std::string_view opName(Op op);

}  // namespace hh::net
