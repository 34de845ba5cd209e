/*
 * Gives each message its wire layout: the order of the `io` calls in a `fields` function is the
 * order of the bytes. encodeMessage writes the op byte and then runs `fields` with a writer;
 * decodeMessage runs the same function over the body with a reader, and fails on missing or
 * leftover bytes. Adding, dropping or reordering a field therefore breaks peers built with the old
 * layout. Structs without an op are parts nested inside messages. The two lists at the end feed
 * lookups by op such as opName, so a new message also has to be added there.
 */
#pragma once

// Every message of the room service's protocol, one struct each. A message is its op byte and
// then the fields its `fields` function lists, in that order (MessageCodec.h gives the field
// kinds: varint, u8, flag, u32, f32, str, value, props, strings, raw value, list, rest).
//
// Sections: shared parts · client to server · server to client · the two message lists.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MessageCodec.h"
#include "Protocol.h"
#include "Value.h"

namespace hh::net::msg {

// Ties a struct to the Op enumerator of the same spelling, so a name missing from Op does not
// compile. encodeMessage writes kOp as the first byte, and opName returns kName.
#define HH_MESSAGE(NAME)                \
    static constexpr Op kOp = Op::NAME; \
    static constexpr std::string_view kName = #NAME;

// ---- Shared parts -------------------------------------------------------------------------

// The base of a message that is its op byte alone.
struct NoFields {
    // Nothing is read or written, so decodeMessage accepts just an empty body for these messages.
    template <class S, class Io>
    static void fields(S&, Io&) {}
};

// Has no op of its own; it travels as an element of RoomList.
struct RoomListEntry {
    std::string name;
    uint8_t players = 0;
    uint8_t limit = 0;
    // kRoomRemoved and kRoomNeedsCode have a meaning here that the flags of CreateRoom and Joined
    // do not use.
    uint8_t flags = 0;       // RoomFlags
    PropertyMap properties;  // the lobby-published keys
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // The comma operator runs its operands from left to right, so the wire order is the
        // written order. Passing these calls as function arguments would lose that guarantee.
        io.str(m.name), io.u8(m.players), io.u8(m.limit), io.u8(m.flags), io.props(m.properties);
    }
};

// Shared by the player list of Joined and by PlayerJoined, so a change here alters both layouts.
struct Player {
    int32_t actor = 0;
    std::string nickname;
    std::string userId;
    PropertyMap properties;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.actor), io.str(m.nickname), io.str(m.userId), io.props(m.properties);
    }
};

// Used for the scene views in Joined and the new views in Instantiated.
struct ViewOwner {
    uint32_t viewId = 0;
    // Sent beside the id because ownership can be handed over: view 3001 gives actor 3001 / 1000 =
    // 3, yet another actor may own it by now.
    int32_t owner = 0;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.viewId), io.varint(m.owner);
    }
};

struct Friend {
    std::string userId;
    bool online = false;
    std::string room;  // empty when not in a room
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.str(m.userId), io.flag(m.online), io.str(m.room);
    }
};

// Limits a peer may not exceed whatever the settings say.
constexpr size_t kMaxTicket = 4096;
// Like the other limits here, this one acts on the reading side. MessageWriter ignores the
// maximum, so an overlong field encodes without complaint and then fails at the receiver.
constexpr size_t kMaxRoomCode = 64;
constexpr size_t kMaxCallName = 96;
constexpr size_t kMaxTemplateName = 128;
// Limits what a client may ask for in Instantiate; the Instantiated event is read with a wider
// limit of 256.
constexpr size_t kMaxViewsPerCreation = 64;
constexpr size_t kMaxPassword = 1024;
constexpr size_t kMaxReason = 1024;
// A room's limit is one byte, 255 at most, so a full player list fits.
constexpr size_t kMaxPlayers = 256;
// Scene view ids lie below kViewIdsPerActor, so there cannot be more distinct ones than this.
constexpr size_t kMaxSceneViews = kViewIdsPerActor;
constexpr size_t kMaxFriends = 512;
// An upper bound of 65536 entries; the reader also refuses a count larger than the number of bytes
// left, before it allocates the list.
constexpr size_t kMaxListedRooms = 1 << 16;

// ---- Client to server ---------------------------------------------------------------------

struct Hello {
    HH_MESSAGE(Hello)
    uint32_t protocol = kProtocolVersion;
    std::string appVersion;
    std::string nickname;
    std::string ticket;   // empty: a guest
    std::string guestId;  // development servers only
    // Pairs with echoedClientTimeMs in Welcome. A 32-bit count of milliseconds wraps after about
    // 49.7 days, so take differences in unsigned arithmetic.
    uint32_t clientTimeMs = 0;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.protocol), io.str(m.appVersion), io.str(m.nickname);
        // kMaxTicket equals the longest text verifyTicket accepts, 4096 bytes; raise the two
        // together.
        io.str(m.ticket, kMaxTicket), io.str(m.guestId), io.u32(m.clientTimeMs);
    }
};

struct Ping {
    HH_MESSAGE(Ping)
    uint32_t clientTimeMs = 0;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // A clock value is usually large, and as a varint could take five bytes; the fixed form
        // takes four.
        io.u32(m.clientTimeMs);
    }
};

struct JoinLobby : NoFields {
    HH_MESSAGE(JoinLobby)
};

struct LeaveLobby : NoFields {
    HH_MESSAGE(LeaveLobby)
};

struct CreateRoom {
    HH_MESSAGE(CreateRoom)
    std::string name;
    uint8_t limit = 0;  // 0: no limit below 255
    uint8_t flags = 0;  // RoomFlags: open, visible
    PropertyMap properties;
    // Names the properties to publish in the lobby, where they show up as
    // RoomListEntry::properties.
    std::vector<std::string> lobbyKeys;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.str(m.name), io.u8(m.limit), io.u8(m.flags), io.props(m.properties);
        // Travels as one encoded array value, not as a count and texts, so the message sets no
        // limit on the number of keys.
        io.strings(m.lobbyKeys);
    }
};

struct JoinRoom {
    HH_MESSAGE(JoinRoom)
    std::string name;
    // A lobby list can tell that a code is needed through kRoomNeedsCode, but does not carry the
    // code.
    std::string code;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.str(m.name), io.str(m.code, kMaxRoomCode);
    }
};

struct JoinRandom {
    HH_MESSAGE(JoinRandom)
    PropertyMap expected;
    // One byte, like the limit in CreateRoom.
    uint8_t limit = 0;  // 0: any
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.props(m.expected), io.u8(m.limit);
    }
};

struct LeaveRoom : NoFields {
    HH_MESSAGE(LeaveRoom)
};

// SetProperties carries this as a plain byte and decoding lets 2 to 255 through, so check the
// value before treating it as a PropertyScope.
enum class PropertyScope : uint8_t { Room = 0, Player = 1 };

struct SetProperties {
    HH_MESSAGE(SetProperties)
    uint8_t scope = 0;    // PropertyScope
    // A delete has to be sent as a key with a null value; a key left out of the map is no change.
    PropertyMap changes;  // null values delete
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.u8(m.scope), io.props(m.changes);
    }
};

struct Rpc {
    // The target byte combines two things: AllBuffered with replacement is 2 | 0x10 = 0x12, so
    // mask the flag off before comparing with RpcTarget.
    HH_MESSAGE(Rpc)
    uint8_t target = 0;  // RpcTarget | kRpcReplaceFlag
    uint32_t viewId = 0;
    std::string method;
    // Points into the decoded buffer, which must outlive this message. Before encoding it must
    // hold one encoded value, even for no arguments: an empty view writes no bytes and leaves the
    // reader no value to find.
    RawValue args;  // an array
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // Decoding proves that `args` is one well-formed value, not that it is an array.
        io.u8(m.target), io.varint(m.viewId), io.str(m.method, kMaxCallName), io.raw(m.args);
    }
};

struct Instantiate {
    HH_MESSAGE(Instantiate)
    std::string templateName;
    // Order matters, since the ids are matched to the template by position.
    std::vector<uint32_t> viewIds;  // in template order; the first is the root
    float x = 0, y = 0, z = 0, rotation = 0;
    uint8_t flags = 0;  // InstantiateFlags
    // Borrowed from the decoded buffer, as Rpc::args is.
    RawValue data;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.str(m.templateName, kMaxTemplateName), io.varints(m.viewIds, kMaxViewsPerCreation);
        // The position and rotation are four fixed-size floats, so their bits arrive unrounded.
        io.f32(m.x), io.f32(m.y), io.f32(m.z), io.f32(m.rotation), io.u8(m.flags), io.raw(m.data);
    }
};

struct Destroy {
    // The matching event, Destroyed, names the root view instead, so the id sent here and the id
    // announced can differ.
    HH_MESSAGE(Destroy)
    uint32_t viewId = 0;  // any view of the group
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.viewId);
    }
};

struct TransferOwnership {
    HH_MESSAGE(TransferOwnership)
    uint32_t viewId = 0;
    // An actor number; the resulting OwnerChanged also carries who sent the change.
    int32_t newOwner = 0;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.viewId), io.varint(m.newOwner);
    }
};

// The sender becomes master if the master is still the one it knows.
struct SetMaster {
    // Naming the expected master settles races: if actors 2 and 3 both send 1 while actor 1 is
    // master, the first succeeds and the second no longer matches.
    HH_MESSAGE(SetMaster)
    int32_t expectedMaster = 0;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.expectedMaster);
    }
};

struct StreamBatch {
    HH_MESSAGE(StreamBatch)
    std::string_view records;  // StreamFraming.h
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // Takes every byte left in the body and has no length of its own, so it must stay the last
        // field. The view borrows the receive buffer.
        io.rest(m.records);
    }
};

struct LoadScene {
    HH_MESSAGE(LoadScene)
    std::string scene;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.str(m.scene);
    }
};

struct FindFriends {
    HH_MESSAGE(FindFriends)
    std::vector<std::string> userIds;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // No count limit applies here, while the reader of FriendsInfo refuses more than
        // kMaxFriends entries, so a longer answer would not decode.
        io.strings(m.userIds);
    }
};

struct ModeratorKick {
    // Sent without a player to kick, the password is merely checked, and ModeratorVerified is the
    // answer when it is right.
    HH_MESSAGE(ModeratorKick)
    std::string password;
    int32_t target = 0;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.str(m.password, kMaxPassword), io.varint(m.target);
    }
};

struct VoteKickStart {
    HH_MESSAGE(VoteKickStart)
    int32_t target = 0;
    std::string reason;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // The reason is limited more tightly here than in VoteKickProgress, which reads it back
        // with the default text limit.
        io.varint(m.target), io.str(m.reason, kMaxReason);
    }
};

struct VoteKickAgree {
    // A vote is identified by the player who started it, not by its target.
    HH_MESSAGE(VoteKickAgree)
    int32_t voter = 0;  // who started the vote
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.voter);
    }
};

// ---- Server to client ---------------------------------------------------------------------

struct Welcome {
    HH_MESSAGE(Welcome)
    std::string userId;
    uint32_t serverTimeMs = 0;
    uint32_t echoedClientTimeMs = 0;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // Server time comes before the echoed time here, the reverse of Pong. Both are u32, so
        // mixing up the order would still decode and simply swap the clocks.
        io.str(m.userId), io.u32(m.serverTimeMs), io.u32(m.echoedClientTimeMs);
    }
};

// The server disconnects right after.
struct Refused {
    HH_MESSAGE(Refused)
    int32_t code = 0;
    std::string message;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.code), io.str(m.message);
    }
};

struct Pong {
    HH_MESSAGE(Pong)
    uint32_t echoedClientTimeMs = 0;
    uint32_t serverTimeMs = 0;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // The echo comes first, unlike in Welcome.
        io.u32(m.echoedClientTimeMs), io.u32(m.serverTimeMs);
    }
};

struct LobbyJoined : NoFields {
    HH_MESSAGE(LobbyJoined)
};

struct LobbyLeft : NoFields {
    HH_MESSAGE(LobbyLeft)
};

struct RoomList {
    // When this is false the entries are changes to merge into the list already held, and
    // kRoomRemoved marks a room to drop.
    HH_MESSAGE(RoomList)
    bool full = false;  // a fresh full list, not changes
    std::vector<RoomListEntry> rooms;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.flag(m.full), io.list(m.rooms, kMaxListedRooms);
    }
};

struct OpFailed {
    // The op is a raw byte that may match no enumerator; opName then gives "unknown".
    HH_MESSAGE(OpFailed)
    uint8_t op = 0;  // the Op that failed
    int32_t code = 0;
    std::string message;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.u8(m.op), io.varint(m.code), io.str(m.message);
    }
};

// The room as the joiner finds it; its cached events follow, then ReplayEnd.
struct Joined {
    HH_MESSAGE(Joined)
    std::string room;
    // The joiner's own number in the room, by which it can find itself among `players`.
    int32_t actor = 0;
    int32_t master = 0;
    uint8_t limit = 0;
    uint8_t flags = 0;  // RoomFlags
    std::string scene;
    PropertyMap properties;
    // Uses the same entry layout as PlayerJoined, which reports later arrivals.
    std::vector<Player> players;
    std::vector<ViewOwner> sceneOwners;  // scene views given to a player explicitly
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.str(m.room), io.varint(m.actor), io.varint(m.master), io.u8(m.limit), io.u8(m.flags);
        io.str(m.scene), io.props(m.properties), io.list(m.players, kMaxPlayers);
        // Views missing from this list have no explicit owner.
        io.list(m.sceneOwners, kMaxSceneViews);
    }
};

struct Left : NoFields {
    HH_MESSAGE(Left)
};

struct PlayerJoined {
    HH_MESSAGE(PlayerJoined)
    Player player;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // Calls the nested description directly, so the body is exactly one Player with no count
        // or wrapper in front.
        Player::fields(m.player, io);
    }
};

struct PlayerLeft {
    HH_MESSAGE(PlayerLeft)
    int32_t actor = 0;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.actor);
    }
};

struct PropertiesChanged {
    HH_MESSAGE(PropertiesChanged)
    int32_t sender = 0;
    // Replaces the scope byte of SetProperties: 0 stands for the room and another number names the
    // player whose properties changed.
    int32_t actor = 0;    // 0: the room
    PropertyMap changes;  // null values delete
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.sender), io.varint(m.actor), io.props(m.changes);
    }
};

struct MasterChanged {
    HH_MESSAGE(MasterChanged)
    int32_t actor = 0;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.actor);
    }
};

struct RpcEvent {
    HH_MESSAGE(RpcEvent)
    int32_t sender = 0;
    uint32_t viewId = 0;
    std::string method;
    RawValue args;  // an array
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // Reads names of up to 256 bytes, more than the kMaxCallName a server takes, so that limit
        // can rise to 256 without breaking this reader.
        io.varint(m.sender), io.varint(m.viewId), io.str(m.method, 256), io.raw(m.args);
    }
};

struct Instantiated {
    HH_MESSAGE(Instantiated)
    int32_t creator = 0;
    std::string templateName;
    // Each id comes with its owner, where the request carried bare ids.
    std::vector<ViewOwner> views;  // in template order; the first is the root
    float x = 0, y = 0, z = 0, rotation = 0;
    uint8_t flags = 0;  // InstantiateFlags
    RawValue data;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // The limits of 256 are wider than those of Instantiate (128 for the name, 64 for the
        // views), so whatever passes there also decodes here.
        io.varint(m.creator), io.str(m.templateName, 256), io.list(m.views, 256);
        io.f32(m.x), io.f32(m.y), io.f32(m.z), io.f32(m.rotation), io.u8(m.flags), io.raw(m.data);
    }
};

struct Destroyed {
    HH_MESSAGE(Destroyed)
    uint32_t rootViewId = 0;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.rootViewId);
    }
};

struct OwnerChanged {
    HH_MESSAGE(OwnerChanged)
    int32_t sender = 0;
    // A single view per message; a group that changes hands needs one message for each of its
    // views.
    uint32_t viewId = 0;
    int32_t owner = 0;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.sender), io.varint(m.viewId), io.varint(m.owner);
    }
};

struct StreamRelay {
    HH_MESSAGE(StreamRelay)
    std::string_view records;  // StreamFraming.h
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // As in StreamBatch, this takes the rest of the body and must stay last.
        io.rest(m.records);
    }
};

struct SceneChanged {
    HH_MESSAGE(SceneChanged)
    std::string scene;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.str(m.scene);
    }
};

struct Kicked {
    // Carries both a code for the program and a text for the player.
    HH_MESSAGE(Kicked)
    int32_t code = 0;
    std::string reason;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.code), io.str(m.reason);
    }
};

struct FriendsInfo {
    HH_MESSAGE(FriendsInfo)
    std::vector<Friend> friends;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // Over kMaxFriends entries the whole message fails to decode; the list is not cut short.
        io.list(m.friends, kMaxFriends);
    }
};

struct VoteKickProgress {
    // Actor number of the player who started the vote, the same key VoteKickAgree sends.
    HH_MESSAGE(VoteKickProgress)
    int32_t voter = 0;
    int32_t target = 0;
    uint32_t agreed = 0;
    uint32_t needed = 0;
    std::string reason;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.voter), io.varint(m.target), io.varint(m.agreed), io.varint(m.needed);
        io.str(m.reason);
    }
};

struct VoteKickEnded {
    HH_MESSAGE(VoteKickEnded)
    int32_t voter = 0;
    int32_t target = 0;
    // Tells the outcome: the vote is over either way, and this says whether it led to a ban.
    bool banned = false;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        io.varint(m.voter), io.varint(m.target), io.flag(m.banned);
    }
};

// The cached events of the room have all been sent.
struct ReplayEnd : NoFields {
    // Marks the border between replayed events and live ones after Joined.
    HH_MESSAGE(ReplayEnd)
};

// The moderator password sent with no player to kick was right: the kick field may show.
struct ModeratorVerified : NoFields {
    HH_MESSAGE(ModeratorVerified)
};

// The room asked for lives on another server of the deployment: the client connects there
// with the fresh ticket and sends its request (`op`) again.
struct MovedToServer {
    // `op` says which request to repeat after connecting to the other server.
    HH_MESSAGE(MovedToServer)
    uint8_t op = 0;
    std::string host;
    uint32_t port = 0;
    std::string ticket;
    template <class S, class Io>
    static void fields(S& m, Io& io) {
        // The port is a varint and decodes beyond 65535, so check its range before use. The ticket
        // is read with the default text limit, but it must fit kMaxTicket to pass in the next
        // Hello.
        io.u8(m.op), io.str(m.host, 255), io.varint(m.port), io.str(m.ticket);
    }
};

#undef HH_MESSAGE

// ---- The two message lists ----------------------------------------------------------------

using ToServer =
    MessageList<Hello, Ping, JoinLobby, LeaveLobby, CreateRoom, JoinRoom, JoinRandom, LeaveRoom,
                SetProperties, Rpc, Instantiate, Destroy, TransferOwnership, SetMaster, StreamBatch,
                LoadScene, FindFriends, ModeratorKick, VoteKickStart, VoteKickAgree>;

using ToClient =
    MessageList<Welcome, Refused, Pong, LobbyJoined, LobbyLeft, RoomList, OpFailed, Joined, Left,
                PlayerJoined, PlayerLeft, PropertiesChanged, MasterChanged, RpcEvent, Instantiated,
                Destroyed, OwnerChanged, StreamRelay, SceneChanged, Kicked, FriendsInfo,
                VoteKickProgress, VoteKickEnded, ReplayEnd, ModeratorVerified, MovedToServer>;

}  // namespace hh::net::msg
