// A server split into shards on one port: players that different shards host meet in one
// room, in the lobby and in presence as they would on one.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "RealtimeHarness.h"

namespace hh::test {
namespace {

struct Placed {
    TestPlayer* player;
    size_t shard;
};

// Connects players until two different shards host one each (the kernel picks the shard).
std::pair<Placed, Placed> twoOnDifferentShards(Harness& h) {
    std::vector<Placed> placed;
    for (int i = 0; i < 16; ++i) {
        std::vector<size_t> before = h.hostedSessions();
        std::string id = "user-" + std::to_string(i);
        TestPlayer& p = h.connect("P" + std::to_string(i), id);
        std::vector<size_t> after = h.hostedSessions();
        for (size_t s = 0; s < after.size(); ++s)
            if (after[s] > before[s]) placed.push_back({&p, s});
        for (const Placed& earlier : placed)
            if (earlier.shard != placed.back().shard) return {earlier, placed.back()};
    }
    return {{nullptr, 0}, {nullptr, 0}};
}

TEST(Shards, PlayersOfDifferentShardsShareARoomTheLobbyAndPresence) {
    Harness h(Harness::Kind::UdpShards);
    auto [first, second] = twoOnDifferentShards(h);
    ASSERT_NE(first.player, nullptr) << "sixteen connections all on one shard";
    TestPlayer& a = *first.player;
    TestPlayer& b = *second.player;
    TestPlayer& watcher = h.connect("W", "user-w");
    watcher->joinLobby();
    ASSERT_TRUE(h.runUntil([&] { return watcher->inLobby(); }));

    RoomCreateOptions listed;
    listed.maxPlayers = 4;
    listed.properties = {{"地图", Value("森林运动会一")}};
    listed.lobbyKeys = {"地图"};
    ASSERT_TRUE(h.gather("r", {&a, &b}, listed));
    ASSERT_EQ(a->players().size(), 2u);
    EXPECT_EQ(b->masterClient(), a->localActor());
    // The lobby of any shard lists the room with both players.
    ASSERT_TRUE(h.runUntil([&] {
        auto it = watcher->roomList().find("r");
        return it != watcher->roomList().end() && it->second.playerCount == 2;
    }));

    // A stream and a call cross the shards both ways.
    uint32_t body = a->instantiate("PairCharacter", {}, 0);
    ASSERT_TRUE(h.runUntil([&] { return b.host.view(body) != nullptr; }));
    a.host.view(body)->writer = [](StreamWriter& w) { w.write(int32_t{77}); };
    ASSERT_TRUE(h.runUntil([&] { return b.host.view(body)->lastInt == 77; }));
    b->rpc(body, "Hello", RpcTarget::Others, {Value(5)});
    ASSERT_TRUE(h.runUntil([&] { return !a.host.view(body)->calls.empty(); }));
    EXPECT_EQ(a.host.view(body)->calls[0].sender.userId, b->userId());

    // Names are one namespace over every shard, and presence sees every shard's rooms.
    watcher->leaveLobby();
    watcher->createRoom("r", listed);
    ASSERT_TRUE(h.runUntil([&] { return watcher.events.createFailed != 0; }));
    EXPECT_EQ(watcher.events.createFailed, code::GameIdAlreadyExists);
    watcher->findFriends({a->userId(), b->userId()});
    ASSERT_TRUE(h.runUntil([&] { return watcher.events.friends.size() == 2; }));
    for (const auto& f : watcher.events.friends) {
        EXPECT_TRUE(f.online);
        EXPECT_EQ(f.room, "r");
    }

    // Leaving and coming back, then going for good.
    b->leaveRoom();
    ASSERT_TRUE(h.runUntil([&] { return !b->inRoom() && a->players().size() == 1; }));
    b->joinRoom("r");
    ASSERT_TRUE(h.runUntil([&] { return b->inRoom() && a->players().size() == 2; }));
    b->disconnect();
    ASSERT_TRUE(h.runUntil([&] { return a->players().size() == 1; }));
    watcher->joinRoom("r");
    ASSERT_TRUE(h.runUntil([&] { return watcher->inRoom(); }));
    EXPECT_EQ(watcher->players().size(), 2u);
}

// Each shard's socket holds to the per-address limit on its own; the shards together still
// hold to it once.
TEST(Shards, TheLimitOfConnectionsPerAddressCountsEveryShard) {
    realtime::ServerSettings settings = testServerSettings();
    settings.peersPerAddress = 2;
    Harness h(Harness::Kind::UdpShards, settings);
    std::vector<TestPlayer*> players;
    for (int i = 0; i < 5; ++i) {
        TestPlayer& p = h.addUnconnected("P" + std::to_string(i), "user-" + std::to_string(i));
        p->connect("127.0.0.1", h.port());
        players.push_back(&p);
    }
    auto connected = [&] {
        return std::count_if(players.begin(), players.end(),
                             [](TestPlayer* p) { return (*p)->isConnected(); });
    };
    auto settled = [&] {
        return std::all_of(players.begin(), players.end(), [](TestPlayer* p) {
            return (*p)->isConnected() || p->events.disconnected > 0;
        });
    };
    ASSERT_TRUE(h.runUntil(settled, 20000));
    EXPECT_EQ(connected(), 2);
    std::vector<size_t> hosted = h.hostedSessions();
    EXPECT_EQ(std::accumulate(hosted.begin(), hosted.end(), size_t{0}), 2u);
}

}  // namespace
}  // namespace hh::test
