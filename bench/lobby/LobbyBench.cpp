// A lobby of 2,000 rooms, each made as the create panel makes it (five lobby keys, a code in
// half of them). Server side: the bytes a lobby client receives for the full list and for one
// second of changes, and the server's cost of that second. Client side: one frame of the login
// scene with the room-list panel open while an update of changed rooms arrives.
#include <benchmark/benchmark.h>

#include "app/registry/GameComponents.h"
#include "lobby/LobbyMainPanel.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/net/protocol/Batching.h"
#include "platform/net/protocol/Clock.h"
#include "platform/net/protocol/Messages.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UiDrawList.h"
#include "services/realtime/RoomServer.h"

namespace {

using namespace hh;
using namespace hh::net;

constexpr int kRooms = 2000;
const char* const kMaps[] = {"Playground", "HookLab", "ZonesWind", "ZonesDeadly", "ObjectsLab"};

// Counts what the server sends to one peer.
class CountingSink final : public PacketSink {
  public:
    void send(PeerId peer, uint8_t, std::string_view data, bool) override {
        if (peer == watched) bytes += data.size(), ++packets;
    }
    void disconnect(PeerId) override {}
    uint32_t roundTripMs(PeerId) const override { return 0; }
    PeerId watched = 0;
    uint64_t bytes = 0, packets = 0;
};

std::string framed(const std::string& message) {
    PacketBuilder b(SIZE_MAX);
    b.append(message);
    return b.take().front();
}

std::string roomName(int i) {
    return "森林小屋" + std::to_string(i);
}

PropertyMap createProperties(int i) {
    bool coded = i % 2 == 1;
    PropertyMap p;
    p["地图"] = Value(std::string(kMaps[i % 5]));
    p["密码"] = Value(std::string(coded ? "密码房间" : "公共房间"));
    p["口令"] = Value(std::string(coded ? "0427" : "没有密码"));
    p["黑名单"] = Value(std::string());
    p["道具"] = Value(true);
    return p;
}

struct Lobby {
    CountingSink sink;
    ManualClock clock;
    std::unique_ptr<realtime::RoomServer> server;
    PeerId lobbyPeer = kRooms + 1;
    uint64_t fullListBytes = 0;

    Lobby() {
        realtime::ServerSettings settings;
        settings.allowGuests = true;
        server = std::make_unique<realtime::RoomServer>(settings, sink, clock);
        for (PeerId p = 1; p <= lobbyPeer; ++p) hello(p);
        for (int i = 0; i < kRooms; ++i)
            send(static_cast<PeerId>(i + 1),
                 msg::CreateRoom{roomName(i),
                                 8,
                                 kRoomOpen | kRoomVisible,
                                 createProperties(i),
                                 {"地图", "密码", "口令", "黑名单", "道具"}});
        sink.watched = lobbyPeer;
        send(lobbyPeer, msg::JoinLobby{});
        tick();
        fullListBytes = sink.bytes;
    }
    void hello(PeerId p) {
        server->peerConnected(p, "bench");
        send(p, msg::Hello{kProtocolVersion, "1.0", "bench", "", "bench-" + std::to_string(p), 0});
    }
    template <class M>
    void send(PeerId p, const M& m) {
        server->peerReceived(p, kChannelReliable, framed(encodeMessage(m)), true);
    }
    void tick() {
        clock.advance(1000);
        server->service(clock.nowMs());
    }
};

// One second of a busy lobby: `changed` players each enter a different room, the lobby entry
// goes out once, and they leave again the next second.
void BM_LobbyUpdateOf2000Rooms(benchmark::State& state) {
    Lobby lobby;
    const int changed = static_cast<int>(state.range(0));
    std::vector<PeerId> joiners;
    for (int j = 0; j < changed; ++j) {
        joiners.push_back(static_cast<PeerId>(kRooms + 10 + j));
        lobby.hello(joiners.back());
    }
    uint64_t before = lobby.sink.bytes, updates = 0;
    int round = 0;
    for (auto _ : state) {
        for (int j = 0; j < changed; ++j)
            lobby.send(joiners[static_cast<size_t>(j)],
                       msg::JoinRoom{roomName((round * changed + j * 37) % kRooms), ""});
        lobby.tick();
        for (PeerId p : joiners) lobby.send(p, msg::LeaveRoom{});
        lobby.tick();
        updates += 2;
        ++round;
    }
    state.counters["full_list_bytes"] = static_cast<double>(lobby.fullListBytes);
    state.counters["bytes_per_update"] =
        static_cast<double>(lobby.sink.bytes - before) / static_cast<double>(updates);
    state.counters["bytes_per_changed_room"] = state.counters["bytes_per_update"] / changed;
}
BENCHMARK(BM_LobbyUpdateOf2000Rooms)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

net::RoomListEntry listed(int i, int players) {
    net::RoomListEntry e;
    e.name = roomName(i);
    e.playerCount = players;
    e.maxPlayers = 8;
    PropertyMap p = createProperties(i);
    e.needsCode = i % 2 == 1;
    p.erase("口令");  // the lobby never sees a code
    e.properties = std::move(p);
    return e;
}

// The login scene with the room list open over 2,000 rooms; each frame an update of `changed`
// rooms arrives, the rows are refilled, the frame runs and its interface draw list is built.
void BM_LobbyFrameWithListOpen(benchmark::State& state) {
    WorldOptions o;
    o.name = "lobby-bench";
    o.dataFolder = std::filesystem::temp_directory_path() / "hh-lobby-bench";
    o.preferencesFile = o.dataFolder / "prefs.json";
    World world(o);
    registerGameComponents(world.componentTypes());
    ContentLibrary library;
    std::string why;
    if (!library.readProject(HH_CONTENT_DIR, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    library.loadInto(world, HH_CONTENT_DIR);
    world.service<RealtimeService>().configure({});
    world.scenes().load("Login");
    world.runFrame(1.0 / 60);
    LobbyMainPanel* lobby = world.findFirst<LobbyMainPanel>(true);
    lobby->SetActivePanel("RoomListPanel");
    // A filter that keeps about half of the rooms: public rooms only.
    lobby->SelectRoomKind("公共房间");
    std::vector<net::RoomListEntry> all;
    for (int i = 0; i < kRooms; ++i) all.push_back(listed(i, 1 + i % 7));
    lobby->onRoomListUpdate(all);
    const int changed = static_cast<int>(state.range(0));
    int round = 0;
    size_t commands = 0;
    for (auto _ : state) {
        std::vector<net::RoomListEntry> update;
        for (int j = 0; j < changed; ++j) {
            int i = (round * changed + j * 37) % kRooms;
            update.push_back(listed(i, 1 + (i + round) % 8));
        }
        lobby->onRoomListUpdate(update);
        world.runFrame(1.0 / 60);
        DrawList list;
        appendUiDrawList(world, list);
        commands = list.items.size();
        benchmark::DoNotOptimize(commands);
        ++round;
    }
    state.counters["rooms_listed"] = static_cast<double>(lobby->filteredRooms().size());
    state.counters["draw_commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_LobbyFrameWithListOpen)->Arg(0)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
