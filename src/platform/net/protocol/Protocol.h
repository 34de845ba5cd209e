#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The room service's wire protocol, shared by the server and the client library. Every message
// starts with one operation byte; the fields that follow are described per message in
// Messages.h.
namespace hh::net {

constexpr uint32_t kProtocolVersion = 2;

// ENet channels. Operations, events, calls and properties go on the reliable ordered channel;
// state streams on the sequenced one.
enum Channel : uint8_t { kChannelReliable = 0, kChannelStream = 1, kChannelCount = 2 };

enum class Op : uint8_t {
    // Client to server.
    Hello = 1,
    Ping,
    JoinLobby,
    LeaveLobby,
    CreateRoom,
    JoinRoom,
    JoinRandom,
    LeaveRoom,
    SetProperties,
    Rpc,
    Instantiate,
    Destroy,
    TransferOwnership,
    SetMaster,
    StreamBatch,
    LoadScene,
    FindFriends,
    ModeratorKick,
    VoteKickStart,
    VoteKickAgree,

    // Server to client.
    Welcome = 64,
    Refused,
    Pong,
    LobbyJoined,
    LobbyLeft,
    RoomList,
    OpFailed,
    Joined,
    Left,
    PlayerJoined,
    PlayerLeft,
    PropertiesChanged,
    MasterChanged,
    RpcEvent,
    Instantiated,
    Destroyed,
    OwnerChanged,
    StreamRelay,
    SceneChanged,
    Kicked,
    FriendsInfo,
    VoteKickProgress,
    VoteKickEnded,
    ReplayEnd,
    ModeratorVerified,
    MovedToServer,
};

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
constexpr int32_t AccountBanned = -10;
constexpr int32_t TooLarge = -11;  // over a size limit: a message, properties, a snapshot
constexpr int32_t ServerShutdown = -12;
constexpr int32_t ConnectionDropped = -13;  // silent past the timeout, or far behind
}  // namespace code

// The largest message a server takes by default; the client library sends nothing larger.
constexpr size_t kMaxMessageBytes = 256 * 1024;

// What a server's disconnect carries (ENet's disconnect data).
constexpr uint32_t kDisconnectByServer = 1;
constexpr uint32_t kDisconnectShutdown = 2;
constexpr uint32_t kDisconnectTooSlow = 3;
constexpr uint32_t kDisconnectTimeout = 4;
// The result code a client reports for the server's disconnect data.
constexpr int32_t disconnectCode(uint32_t data) {
    return data == kDisconnectShutdown                                ? code::ServerShutdown
           : data == kDisconnectTooSlow || data == kDisconnectTimeout ? code::ConnectionDropped
                                                                      : code::Ok;
}

std::string_view opName(Op op);

}  // namespace hh::net
