#pragma once

// Several clients and one room server in one test process, over the in-memory network
// (deterministic, manual clock) or over real UDP on loopback.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/client/EnetClientTransport.h"
#include "platform/net/client/RealtimeClient.h"
#include "platform/net/memory/MemoryNetwork.h"
#include "platform/net/protocol/SessionTicket.h"
#include "services/realtime/EnetServerHost.h"
#include "services/realtime/PasswordHash.h"
#include "services/realtime/RoomServer.h"
#include "services/realtime/ShardHub.h"

namespace hh::test {

using namespace hh::net;

struct ReceivedCall {
    std::string method;
    Value::Array args;
    RpcSender sender;
};

// A networked object without an engine: records calls and stream reads.
class FakeView final : public NetworkedObject {
  public:
    void receiveRpc(const std::string& method, const Value::Array& args,
                    const RpcSender& sender) override {
        calls.push_back({method, args, sender});
        if (log) log->push_back(std::to_string(viewId) + ":" + method);
    }
    void writeStream(StreamWriter& w) override {
        if (writer) writer(w);
    }
    void readStream(StreamReader& r) override {
        reads.push_back(r.remaining());
        lastInt = r.readInt();
        lastString = r.readString();
    }
    SendMode sendMode() const override { return mode; }
    void attached(uint32_t id) override { viewId = id; }
    void ownerChanged(int owner) override { lastOwnerSeen = owner; }

    uint32_t viewId = 0;
    SendMode mode = SendMode::Unreliable;
    std::function<void(StreamWriter&)> writer;
    std::vector<ReceivedCall> calls;
    std::vector<size_t> reads;
    int32_t lastInt = 0;
    std::optional<std::string> lastString;
    int lastOwnerSeen = -1;
    std::vector<std::string>* log = nullptr;
};

// Builds fake trees: a template whose name starts with "Pair" holds two views, others one.
class FakeHost final : public ObjectHost {
  public:
    std::vector<NetworkedObject*> createObject(const std::string& templateName, Float3, float,
                                               const Value&) override {
        if (templateName == "Unknown") return {};
        int n = templateName.rfind("Pair", 0) == 0 ? 2 : 1;
        std::vector<NetworkedObject*> out;
        for (int i = 0; i < n; ++i) {
            auto v = std::make_unique<FakeView>();
            v->log = &log;
            out.push_back(v.get());
            views.push_back(std::move(v));
        }
        log.push_back("create:" + templateName);
        return out;
    }
    void destroyObject(uint32_t root) override { log.push_back("destroy:" + std::to_string(root)); }
    void loadScene(const std::string& scene) override { pendingScene = scene; }
    std::string activeScene() const override { return scene; }

    FakeView* view(uint32_t id) {
        for (auto& v : views)
            if (v->viewId == id) return v.get();
        return nullptr;
    }

    std::string scene = "Login";
    std::string pendingScene;
    std::vector<std::unique_ptr<FakeView>> views;
    std::vector<std::string> log;
};

// Records the callbacks a client received.
class RecordingListener final : public RealtimeListener {
  public:
    void onConnectedToMaster() override { ++connectedToMaster; }
    void onDisconnected(int32_t) override { ++disconnected; }
    void onRoomListUpdate(const std::vector<RoomListEntry>& changes) override {
        for (const auto& c : changes) listed.push_back(c);
    }
    void onCreatedRoom() override { ++created; }
    void onCreateRoomFailed(int32_t code, const std::string&) override { createFailed = code; }
    void onJoinedRoom() override { ++joined; }
    void onJoinRoomFailed(int32_t code, const std::string&) override { joinFailed = code; }
    void onJoinRandomFailed(int32_t code, const std::string&) override { randomFailed = code; }
    void onLeftRoom() override { ++left; }
    void onPlayerLeftRoom(const PlayerInfo& p) override { leftPlayers.push_back(p.actor); }
    void onMasterClientSwitched(int actor) override { masters.push_back(actor); }
    void onFriendList(const std::vector<FriendInfo>& f) override { friends = f; }
    void onKicked(int32_t code, const std::string&) override { kicked = code; }
    void onVoteKickProgress(int, int, int agreed, int, const std::string&) override {
        voteAgreed = agreed;
    }
    void onVoteKickEnded(int, int, bool banned) override { voteBanned = banned ? 1 : 0; }
    void onOperationFailed(Op op, int32_t code, const std::string&) override {
        failures.emplace_back(op, code);
    }

    int connectedToMaster = 0, disconnected = 0, created = 0, joined = 0, left = 0;
    int32_t createFailed = 0, joinFailed = 0, randomFailed = 0, kicked = 0;
    int voteAgreed = 0, voteBanned = -1;
    std::vector<RoomListEntry> listed;
    std::vector<int> leftPlayers;
    std::vector<int> masters;
    std::vector<FriendInfo> friends;
    std::vector<std::pair<Op, int32_t>> failures;
};

struct TestPlayer {
    std::unique_ptr<RealtimeClient> client;
    FakeHost host;
    RecordingListener events;
    RealtimeClient& operator*() { return *client; }
    RealtimeClient* operator->() { return client.get(); }
    // The scene load the client asked for completes.
    void finishSceneLoad() {
        if (host.pendingScene.empty()) return;
        host.scene = host.pendingScene;
        host.pendingScene.clear();
        client->sceneLoaded(host.scene);
    }
};

realtime::ServerSettings testServerSettings();

// Speaks the protocol by hand, to send what a well-behaved client never would.
struct RawPeer {
    std::unique_ptr<ClientTransport> transport;
    void send(const std::string& message, uint8_t channel = kChannelReliable,
              bool reliable = true) {
        PacketBuilder b(SIZE_MAX);
        b.append(message);
        for (auto& p : b.take()) transport->send(channel, p, reliable);
        transport->flushSends();
    }
};

// The network under test: memory, UDP, or UDP with the server split into three shards on one
// port (stepped in turn on the test's thread) as its service threads split it.
class Harness {
  public:
    enum class Kind { Memory, Udp, UdpShards };
    static constexpr size_t kShards = 3;
    explicit Harness(Kind kind, realtime::ServerSettings settings = testServerSettings(),
                     LinkSettings link = {});
    ~Harness();

    // A connected player (guest id = userId) that has reached the master server.
    TestPlayer& connect(const std::string& nickname, const std::string& userId,
                        const std::string& appVersion = "1.0");
    TestPlayer& addUnconnected(const std::string& nickname, const std::string& userId,
                               const std::string& appVersion = "1.0");
    // A hand-driven connection that has said hello and joined `room`.
    RawPeer& rawPeer(const std::string& userId, const std::string& room);
    void step(uint32_t ms = 10);
    // Steps until `done` holds; false when it never did within the bound.
    bool runUntil(const std::function<bool()>& done, int maxSteps = 400);
    void settle(int steps = 10) {
        for (int i = 0; i < steps; ++i) step();
    }
    // Creator makes a room, the others join it by name; all are in it afterwards.
    bool gather(const std::string& room, std::vector<TestPlayer*> players,
                RoomCreateOptions options = {});

    realtime::RoomServer& server() { return *server_; }
    // Over every shard.
    uint64_t droppedNotAllowed() const;
    size_t roomCount() const;
    // Connections each shard hosts.
    std::vector<size_t> hostedSessions() const;
    MemoryNetwork* memory() { return memory_.get(); }
    realtime::EnetServerHost* udp() { return host_.get(); }
    uint16_t port() const { return port_; }
    const Clock& clock() const;
    ManualClock& manualClock() { return manual_; }
    std::vector<std::string>& serverLog() { return serverLog_; }

  private:
    Kind kind_;
    ManualClock manual_{1000};
    SteadyClock steady_;
    std::unique_ptr<MemoryNetwork> memory_;
    std::unique_ptr<realtime::ShardHub> hub_;  // outlives the servers that post to it
    std::unique_ptr<realtime::EnetServerHost> host_;
    std::unique_ptr<realtime::RoomServer> server_;
    std::vector<std::unique_ptr<realtime::EnetServerHost>> moreHosts_;
    std::vector<std::unique_ptr<realtime::RoomServer>> moreServers_;
    std::vector<std::unique_ptr<TestPlayer>> players_;
    std::vector<std::unique_ptr<RawPeer>> raws_;
    std::vector<std::string> serverLog_;
    uint16_t port_ = 0;
};

}  // namespace hh::test
