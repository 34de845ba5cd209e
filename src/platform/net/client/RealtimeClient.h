#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RealtimeTypes.h"
#include "platform/net/protocol/Batching.h"
#include "platform/net/protocol/Clock.h"
#include "platform/net/protocol/Messages.h"
#include "platform/net/protocol/Transport.h"

// The realtime client library's one class. Its work is spread over four files, one per job:
//   RealtimeClient.cpp         connection, time, the pump and the table of incoming messages
//   RealtimeClientRooms.cpp    lobby, rooms, players, properties, friends and moderation
//   RealtimeClientViews.cpp    networked objects, ownership, remote calls, scenes
//   RealtimeClientStreams.cpp  state streams out (sendTick) and in
namespace hh::net {

// What the client library needs from the world it runs in: building and removing networked
// object trees by template name, and loading scenes.
class ObjectHost {
  public:
    virtual ~ObjectHost() = default;
    // The views of the new tree in template order; empty when the template is unknown.
    virtual std::vector<NetworkedObject*> createObject(const std::string& templateName,
                                                       Float3 position, float rotation,
                                                       const Value& data) = 0;
    virtual void destroyObject(uint32_t rootViewId) = 0;
    virtual void loadScene(const std::string& scene) = 0;
    virtual std::string activeScene() const = 0;
};

// The realtime client: connection, lobby, rooms, properties, remote calls, networked objects,
// streams, master client, server time. Nothing happens behind the caller's back: incoming
// traffic is dispatched by pump() and streams are written by sendTick(), both on the thread
// that owns the client (the World's main thread).
class RealtimeClient {
  public:
    enum class State { Disconnected, Connecting, ConnectedToMaster, InLobby, Joining, InRoom };

    RealtimeClient(ClientSettings settings, std::unique_ptr<ClientTransport> transport,
                   const Clock& clock);
    ~RealtimeClient();
    RealtimeClient(const RealtimeClient&) = delete;
    RealtimeClient& operator=(const RealtimeClient&) = delete;

    void setObjectHost(ObjectHost* host) { host_ = host; }
    void addListener(RealtimeListener* l);
    void removeListener(RealtimeListener* l);
    void setLogSink(std::function<void(const std::string&)> log) { log_ = std::move(log); }
    ClientSettings& settings() { return settings_; }

    // Driving.
    void pump();      // receive and dispatch (network dispatch phase)
    void sendTick();  // write owned streams at the send rate, then flush (network send phase)
    void flush();

    // Connection.
    bool connect(const std::string& host, uint16_t port);
    void disconnect();
    State state() const { return state_; }
    bool isConnected() const { return state_ >= State::ConnectedToMaster; }
    bool inLobby() const { return state_ == State::InLobby; }
    bool inRoom() const { return state_ == State::InRoom; }
    // A create or join sent and not yet answered; another one is ignored until then.
    bool roomRequestPending() const { return pending_ != Pending::None; }
    const std::string& userId() const { return userId_; }
    const std::string& nickname() const { return settings_.nickname; }

    // Lobby and rooms.
    void joinLobby();
    void leaveLobby();
    const std::map<std::string, RoomListEntry>& roomList() const { return roomList_; }
    void createRoom(const std::string& name, const RoomCreateOptions& options);
    void joinRoom(const std::string& name, const std::string& code = {});
    void joinRandomRoom(const PropertyMap& expected, uint8_t maxPlayers = 0);
    void leaveRoom();
    const std::string& roomName() const { return roomName_; }
    int maxPlayers() const { return roomLimit_; }
    const std::vector<PlayerInfo>& players() const { return players_; }
    const PlayerInfo* player(int actor) const;
    const PlayerInfo* localPlayer() const { return player(actor_); }
    int localActor() const { return actor_; }
    int masterClient() const { return master_; }
    bool isMasterClient() const { return inRoom() && master_ == actor_; }
    const std::string& roomScene() const { return roomScene_; }

    // Properties. Player properties may be set at any time; they travel into every room.
    const PropertyMap& roomProperties() const { return roomProperties_; }
    void setRoomProperties(const PropertyMap& changes);
    const PropertyMap& localPlayerProperties() const { return localProperties_; }
    void setLocalPlayerProperties(const PropertyMap& changes);

    // Remote calls on a view. All and all-buffered run here at once, before the relay.
    void rpc(uint32_t viewId, const std::string& method, RpcTarget target, Value::Array args,
             bool replaceCached = false);

    // Networked objects.
    uint32_t instantiate(const std::string& templateName, Float3 position, float rotation,
                         const Value& data = {}, bool roomOwned = false);
    bool destroy(uint32_t viewId);
    void registerSceneView(NetworkedObject& object, uint32_t viewId);
    void unregisterView(uint32_t viewId, const NetworkedObject& object);
    int ownerOf(uint32_t viewId) const;
    int creatorOf(uint32_t viewId) const;
    bool isMine(uint32_t viewId) const { return inRoom() && ownerOf(viewId) == actor_; }
    bool isRoomOwned(uint32_t viewId) const;
    uint32_t rootOf(uint32_t viewId) const;
    void transferOwnership(uint32_t viewId, int newOwner);
    bool hasView(uint32_t viewId) const { return views_.count(viewId) != 0; }

    // Master client: a compare-and-set on the master this client knows.
    void setMasterClientToSelf();

    // Scenes: the master's load becomes the room's scene; others follow it.
    void loadLevel(const std::string& scene);
    void sceneLoaded(const std::string& scene);
    bool holdingTraffic() const { return holding_; }
    // The room's scene cannot be loaded here: the traffic held for it is dropped and the room
    // left, so the answer to the leave is not held behind it.
    void leaveUnloadableRoom();

    // Time.
    uint32_t serverTimeMs();
    int roundTripMs() const { return rttMs_; }

    // Friends and moderation.
    void findFriends(const std::vector<std::string>& userIds);
    // Actor 0 only checks the password: a right one is answered by onModeratorVerified.
    void moderatorKick(const std::string& password, int actor);
    void startVoteKick(int actor, const std::string& reason);
    void agreeVoteKick(int voter);

    uint64_t streamBytesSent() const { return streamBytesSent_; }
    uint64_t streamRecordsSent() const { return streamRecordsSent_; }
    // Messages from the server that did not decode (or named no known operation) and were
    // dropped before they changed anything.
    uint64_t malformedDropped() const { return malformedDropped_; }

  private:
    struct ViewRecord {
        NetworkedObject* object = nullptr;
        uint32_t root = 0;
        int creator = 0;
        int owner = -1;  // -1: whoever is master (scene views)
        bool roomOwned = false;
        StreamEncoder encoder;
        StreamDecoder decoder;
        std::vector<StreamSlot> lastSent;
        bool quiet = false;
    };

    // The table of incoming messages: each entry decodes the whole message and hands it to
    // the matching on(); false when it did not decode.
    using Route = bool (*)(RealtimeClient&, std::string_view body);
    using RouteTable = std::array<Route, 256>;
    static const RouteTable& routes();
    template <class M>
    static void route(RouteTable& table);

    template <class M>
    void sendRoomRequest(const M& message) {
        pendingRequest_ = encodeMessage(message);
        requestMoves_ = 0;
        send(message);
    }
    template <class M>
    void send(const M& message) {
        std::string bytes = encodeMessage(message);
        // The server answers a message over its limit with a failure; ENet would not even
        // carry one past its packet limit, and the connection would stall.
        if (bytes.size() > kMaxMessageBytes) return failLocally(M::kOp, bytes.size());
        reliableOut_.append(bytes);
    }
    void failLocally(Op op, size_t bytes);
    void dispatch(std::string_view message);
    // A room snapshot that does not decode: the join fails and the room is left.
    void unreadableSnapshot();

    // Connection and time.
    void on(msg::Welcome& m);
    void on(msg::Refused& m);
    void on(msg::Pong& m);
    // Lobby, rooms, players and properties.
    void on(msg::LobbyJoined& m);
    void on(msg::LobbyLeft& m);
    void on(msg::RoomList& m);
    void on(msg::OpFailed& m);
    void on(msg::Joined& m);
    void on(msg::Left& m);
    void on(msg::PlayerJoined& m);
    void on(msg::PlayerLeft& m);
    void on(msg::PropertiesChanged& m);
    void on(msg::MasterChanged& m);
    void on(msg::Kicked& m);
    void on(msg::FriendsInfo& m);
    void on(msg::VoteKickProgress& m);
    void on(msg::VoteKickEnded& m);
    void on(msg::ReplayEnd&) {}
    void on(msg::ModeratorVerified& m);
    void on(msg::MovedToServer& m);
    void moveToServer();
    // Views, calls and scenes.
    void on(msg::RpcEvent& m);
    void on(msg::Instantiated& m);
    void on(msg::Destroyed& m);
    void on(msg::OwnerChanged& m);
    void on(msg::SceneChanged& m);
    // Streams.
    void on(msg::StreamRelay& m);

    void onDisconnected(int32_t code);
    void timeSample(uint32_t serverTime, uint32_t echo);
    void resetRoom();
    void dropInstantiatedViews();
    void removeGroup(uint32_t root, bool destroyObject);
    void setOwnerLocal(uint32_t viewId, int owner);
    uint32_t localNow() const { return static_cast<uint32_t>(clock_.nowMs()); }
    uint32_t allocateViewId();
    void log(const std::string& line);
    template <class Fn>
    void notify(Fn&& fn) {
        // A listener may remove itself (or another) from inside its callback.
        auto copy = listeners_;
        for (RealtimeListener* l : copy)
            if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(*l);
    }

    ClientSettings settings_;
    std::unique_ptr<ClientTransport> transport_;
    const Clock& clock_;
    ObjectHost* host_ = nullptr;
    std::vector<RealtimeListener*> listeners_;
    std::function<void(const std::string&)> log_;

    State state_ = State::Disconnected;
    std::string userId_;
    PropertyMap localProperties_;
    std::map<std::string, RoomListEntry> roomList_;
    enum class Pending { None, Create, Join, JoinRandom } pending_ = Pending::None;
    // The room request in flight, as sent: a server that hands the room to another server of
    // the deployment gets it again there. A request moves at most twice.
    std::string pendingRequest_;
    int requestMoves_ = 0;
    std::optional<msg::MovedToServer> pendingMove_;  // done after the pump's loop
    bool moving_ = false;                            // connecting to the server moved to

    std::string roomName_;
    int roomLimit_ = 0;
    int actor_ = 0;
    int master_ = 0;
    std::string roomScene_;
    PropertyMap roomProperties_;
    std::vector<PlayerInfo> players_;
    std::map<uint32_t, ViewRecord> views_;
    std::map<uint32_t, std::vector<uint32_t>> groups_;
    uint32_t nextViewNumber_ = 1;

    std::deque<std::string> inbox_;
    bool holding_ = false;
    bool pumping_ = false;
    PacketBuilder reliableOut_{32 * 1024};
    std::vector<TransportEvent> events_;
    StreamWriter streamWriter_;

    uint64_t lastPingMs_ = 0;
    uint64_t lastSendTickMs_ = 0;
    bool timeKnown_ = false;
    uint32_t offsetMs_ = 0;
    int rttMs_ = 0;
    uint32_t lastServerTime_ = 0;
    uint64_t streamBytesSent_ = 0;
    uint64_t streamRecordsSent_ = 0;
    uint64_t malformedDropped_ = 0;
};

}  // namespace hh::net
