// Several hookhammer-server processes behind one lobby: a real redis-server, real servers over
// UDP on loopback, and clients that meet across them.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>

#include "../realtime/RealtimeHarness.h"
#include "ClusterProcesses.h"
#include "platform/net/protocol/SessionTicket.h"
#include "services/cluster/RedisConnection.h"

namespace hh::test {
namespace {

using nlohmann::json;
// Same text as the default of ServerOptions::ticketSecret, which startServer leaves as it is.
// Change one without the other and the tickets issued in connect() no longer match the servers'
// secret.
constexpr const char* kSecret = "cluster-test-secret";

// Holds one redis-server, the servers started against it and the clients connected to them.
// Servers and players sit behind unique_ptr, so the references handed out by startServer and
// connect stay valid while the vectors grow. Clients have no thread here: they are pumped inside
// waitFor, so a plain sleep in a test leaves them all idle.
class ClusterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id keep tests that run side by side apart; an earlier run with the
        // same id may have left a folder, hence the removal first.
        folder_ = std::filesystem::temp_directory_path() /
                  ("hh-cluster-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        redis_ = std::make_unique<RedisProcess>(folder_ / "redis");
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(redis_->start()) << "redis-server did not start";
    }
    void TearDown() override {
        // Clients go first, then servers, then redis, so nothing loses what it depends on while
        // still in use. Each process is killed and waited for by its destructor, which leaves the
        // folder unused when it is deleted.
        players_.clear();
        servers_.clear();
        redis_.reset();
        std::error_code ec;
        // With an error code the removal cannot throw, so a leftover file does not fail the test.
        std::filesystem::remove_all(folder_, ec);
    }

    // Any `redis` set by the caller is overwritten with this fixture's own. A failed start is
    // reported by EXPECT, since ASSERT cannot be used in a function that returns a value; the test
    // then goes on with the server object.
    ServerProcess& startServer(const std::string& name, ServerOptions o = {}) {
        o.redis = redis_->address();
        auto& s = servers_.emplace_back(std::make_unique<ServerProcess>(folder_, name));
        EXPECT_TRUE(s->start(o)) << name << " did not join the directory:\n" << s->log();
        return *s;
    }

    // Without a ticket, one is signed for `userId`, good for 600 seconds. With a ticket, `userId`
    // is just the nickname and the label of a failure, and the account is whatever the ticket
    // says.
    TestPlayer& connect(const ServerProcess& server, const std::string& userId,
                        std::string ticket = "") {
        if (ticket.empty())
            ticket = net::issueTicket(
                {userId, userId, static_cast<int64_t>(std::time(nullptr)) + 600}, kSecret);
        ClientSettings cs;
        cs.nickname = userId;
        cs.ticket = ticket;
        auto& p = players_.emplace_back(std::make_unique<TestPlayer>());
        p->client =
            std::make_unique<RealtimeClient>(cs, std::make_unique<EnetClientTransport>(), clock_);
        // Host and listener are attached before connect(), so the event counters include the first
        // connection; tests compare them with exact numbers.
        p->client->setObjectHost(&p->host);
        p->client->addListener(&p->events);
        p->client->connect("127.0.0.1", server.port());
        // The new player is already in players_, so waitUntil pumps it along with the earlier
        // ones.
        EXPECT_TRUE(waitUntil([&] { return p->client->isConnected(); }, 3000)) << userId;
        return *p;
    }

    // Pumps every client until `done` holds or `timeoutMs` passed; the time it took, or -1.
    int64_t waitFor(const std::function<bool()>& done, int timeoutMs) {
        // Every round pumps all the clients and then asks `done`, so `done` sees what has just
        // arrived. It is called outside the loop over players_ and may itself call waitFor. A
        // timeout of 0 returns -1 without asking.
        auto start = std::chrono::steady_clock::now();
        auto until = start + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            for (auto& p : players_) {
                p->client->pump();
                p->finishSceneLoad();
                p->client->sendTick();
            }
            if (done())
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                    .count();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }
    bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
        // Success within the first millisecond gives 0, so the test is for -1 and not for a truthy
        // value.
        return waitFor(done, timeoutMs) >= 0;
    }

    static bool lists(TestPlayer& p, const std::string& room) {
        return p->roomList().count(room) != 0;
    }
    // ASSERT leaves this helper, not the test that called it; the failure is recorded and the test
    // goes on.
    void create(TestPlayer& p, const std::string& room) {
        RoomCreateOptions o;
        o.maxPlayers = 4;
        p->createRoom(room, o);
        ASSERT_TRUE(waitUntil([&] { return p->inRoom(); }, 3000)) << room;
    }

    std::filesystem::path folder_;
    // Given to each client, and declared ahead of players_ so that it is destroyed after them.
    SteadyClock clock_;
    std::unique_ptr<RedisProcess> redis_;
    std::vector<std::unique_ptr<ServerProcess>> servers_;
    std::vector<std::unique_ptr<TestPlayer>> players_;
};

TEST_F(ClusterTest, RoomMadeOnOneServerIsListedAndJoinedFromTheOther) {
    ServerProcess& one = startServer("one");
    ServerOptions threaded;
    threaded.threads = 3;  // its shards share what the directory tells them
    ServerProcess& two = startServer("two", threaded);
    TestPlayer& alice = connect(one, "alice");
    TestPlayer& bob = connect(two, "bob");
    bob->joinLobby();
    // Bob is in the lobby before the room exists, so the time measured below is that of the news
    // alone.
    ASSERT_TRUE(waitUntil([&] { return bob->inLobby(); }, 2000));

    // Each server has one player at this point, so neither is less busy and the room stays on
    // Alice's.
    create(alice, "forest");
    int64_t heardMs = waitFor([&] { return lists(bob, "forest"); }, 2000);
    // Must come before the upper limit: a timeout gives -1, which would pass as less than 1000.
    ASSERT_GE(heardMs, 0) << "the other server's lobby never listed the room";
    EXPECT_LT(heardMs, 1000);
    EXPECT_EQ(bob->roomList().at("forest").playerCount, 1);

    bob->joinRoom("forest");
    // Both views are awaited: Bob's client says he is in, and Alice's has heard of him.
    ASSERT_TRUE(waitUntil([&] { return bob->inRoom() && alice->players().size() == 2; }, 5000))
        << two.log();
    EXPECT_EQ(bob->roomName(), "forest");
    EXPECT_EQ(bob->players().size(), 2u);
    // The move is the library's business: the game saw one connection and one join.
    EXPECT_EQ(bob.events.disconnected, 0);
    // Joining took Bob from one server to the other, yet the count stays at his first connection.
    EXPECT_EQ(bob.events.connectedToMaster, 1);
    EXPECT_EQ(bob.events.joined, 1);
    EXPECT_EQ(bob->player(bob->localActor())->userId, "bob");  // the fresh ticket's account
    EXPECT_NE(one.log().find("event=room_open room=forest version=1.0 by=alice"), std::string::npos)
        << one.log();

    // A name taken on another server cannot be made again here.
    TestPlayer& carol = connect(two, "carol");
    carol->createRoom("forest", {});
    // createFailed holds the refusal's code and starts at 0, so any other value means the answer
    // is here.
    ASSERT_TRUE(waitUntil([&] { return carol.events.createFailed != 0; }, 3000));
    EXPECT_EQ(carol.events.createFailed, net::code::GameIdAlreadyExists);
}

TEST_F(ClusterTest, ANewRoomGoesToTheLessBusyServer) {
    ServerProcess& busy = startServer("busy");
    ServerProcess& idle = startServer("idle");
    // With Alice that makes six players on one server and none on the other.
    for (const char* name : {"p1", "p2", "p3", "p4", "p5"}) connect(busy, name);
    TestPlayer& alice = connect(busy, "alice");
    // The directory hears each server's load once a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    create(alice, "balanced");
    auto roomsOf = [&](const ServerProcess& s) {
        cluster::RedisConnection c;
        std::string error;
        EXPECT_TRUE(c.connect("127.0.0.1", redis_->port(), std::chrono::milliseconds(500), error));
        auto r = c.command({"HKEYS", "hh:rooms:" + s.id()});
        std::string keys;
        for (size_t i = 0; r && i < r->elements; ++i) keys += std::string(r->element[i]->str) + ";";
        return keys;
    };
    // Polled, because Alice being in the room does not show that its directory entry can be read
    // yet.
    ASSERT_TRUE(
        waitUntil([&] { return roomsOf(idle).find("balanced") != std::string::npos; }, 2500))
        << "idle: " << roomsOf(idle) << " busy: " << roomsOf(busy);
    EXPECT_EQ(roomsOf(busy).find("balanced"), std::string::npos);
    // She was moved to the idle server, but her game sees one created room and no lost connection.
    EXPECT_EQ(alice.events.created, 1);
    EXPECT_EQ(alice.events.disconnected, 0);
}

TEST_F(ClusterTest, AFriendOnTheOtherServerIsFound) {
    ServerOptions withAccounts;
    withAccounts.accountsDatabase = folder_ / "accounts.sqlite";
    // The database lies directly in this folder, and SQLite creates a missing file but not a
    // missing folder.
    std::filesystem::create_directories(folder_);
    // Both servers open the same accounts file, so an account made through one is known to the
    // other.
    ServerProcess& one = startServer("one", withAccounts);
    ServerProcess& two = startServer("two", withAccounts);
    // Returns the whole answer, with account, session and ticket. If none came it returns null,
    // and reading a string from that below throws and ends the test.
    auto signUp = [&](const ServerProcess& s, const std::string& name) {
        httplib::Client http("127.0.0.1", s.accountsPort());
        auto r = http.Post("/v1/accounts",
                           json{{"username", name}, {"password", "secret-" + name}}.dump(),
                           "application/json");
        EXPECT_TRUE(r && r->status == 201) << (r ? r->body : "no answer");
        return r ? json::parse(r->body) : json();
    };
    json alice = signUp(one, "alice");
    json bob = signUp(two, "bob");
    std::string aliceId = alice["account"]["objectId"], bobId = bob["account"]["objectId"];
    {
        // Both steps go through the first server, although Bob signed up at the second. The bearer
        // token decides who acts: Alice asks, Bob accepts, and the id from her answer goes into
        // his path, so 5 gives /v1/friend-requests/5/accept.
        httplib::Client http("127.0.0.1", one.accountsPort());
        httplib::Headers asAlice{
            {"Authorization", "Bearer " + alice["session"]["token"].get<std::string>()}};
        auto r = http.Post("/v1/friend-requests", asAlice, json{{"to", bobId}}.dump(),
                           "application/json");
        ASSERT_TRUE(r && r->status == 201);
        int64_t id = json::parse(r->body)["request"]["id"];
        httplib::Headers asBob{
            {"Authorization", "Bearer " + bob["session"]["token"].get<std::string>()}};
        auto a = http.Post("/v1/friend-requests/" + std::to_string(id) + "/accept", asBob, "",
                           "application/json");
        ASSERT_TRUE(a && a->status == 200);
    }
    // The name is empty because the ticket from the sign-up says who the player is.
    TestPlayer& a = connect(one, "", alice["ticket"]["ticket"]);
    TestPlayer& b = connect(two, "", bob["ticket"]["ticket"]);
    create(a, "meadow");
    ASSERT_TRUE(waitUntil(
        [&] {
            // Asks anew each round, since an answer given before the room reached the directory
            // would lack it. The inner wait can never succeed, which makes it 50 ms of pumping for
            // the answer to arrive.
            b->findFriends({aliceId});
            waitFor([&] { return false; }, 50);
            return !b.events.friends.empty() && b.events.friends[0].room == "meadow";
        },
        4000));
    EXPECT_TRUE(b.events.friends[0].online);
}

TEST_F(ClusterTest, AKilledServerLeavesTheDirectoryAndTheOthersPlayOn) {
    ServerProcess& one = startServer("one");
    ServerProcess& two = startServer("two");
    TestPlayer& alice = connect(one, "alice");
    TestPlayer& carol = connect(two, "carol");
    // Made while both servers are as busy, so each room stays where it was asked for.
    create(alice, "doomed");
    create(carol, "lasting");
    // Dave and Erin connect only after both rooms are made. Earlier, this server would have had
    // three players against one, and "lasting" could have been placed on the other.
    TestPlayer& dave = connect(two, "dave");
    TestPlayer& erin = connect(two, "erin");
    dave->joinRoom("lasting");
    erin->joinLobby();
    ASSERT_TRUE(waitUntil([&] { return dave->inRoom() && lists(erin, "doomed"); }, 3000))
        << "in room " << dave->inRoom() << ", join failed " << dave.events.joinFailed;

    // SIGKILL cannot be caught, so the server has no chance to sign off and the others must notice
    // its silence. kill() waits for the process, so the timing below starts after its end.
    one.kill(SIGKILL);
    // Waits longer than the 5000 ms allowed, so a slow removal is reported with its time and not
    // as one that never came.
    int64_t goneMs = waitFor([&] { return !lists(erin, "doomed"); }, 8000);
    ASSERT_GE(goneMs, 0) << "the dead server's room stayed in the lobby";
    EXPECT_LE(goneMs, 5000);
    EXPECT_TRUE(lists(erin, "lasting"));
    // The other server's room plays on.
    carol->setRoomProperties({{"score", Value(int64_t{7})}});
    // Seen by Dave only if the surviving server passes the change on.
    ASSERT_TRUE(waitUntil([&] { return dave->roomProperties().count("score") != 0; }, 2000));
    EXPECT_TRUE(carol->inRoom() && dave->inRoom());
    EXPECT_EQ(carol.events.disconnected + dave.events.disconnected + erin.events.disconnected, 0);
    // Its own players find themselves disconnected, which the game answers with its notice.
    EXPECT_TRUE(waitUntil([&] { return alice.events.disconnected == 1; }, 4000));
}

TEST_F(ClusterTest, RedisRestartedUnderRunningServers) {
    ServerProcess& one = startServer("one");
    ServerProcess& two = startServer("two");
    TestPlayer& alice = connect(one, "alice");
    TestPlayer& bob = connect(two, "bob");
    create(alice, "steady");
    bob->joinLobby();
    ASSERT_TRUE(waitUntil([&] { return lists(bob, "steady"); }, 3000));

    // start() without a port picks a free one, but the running servers were given this address and
    // look for redis there.
    uint16_t port = redis_->port();
    redis_->kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // both notice it is gone
    bob->joinRoom("steady");
    ASSERT_TRUE(waitUntil([&] { return bob.events.joinFailed != 0; }, 3000));
    // Bob's server cannot look up who holds the room, so he gets a refusal that invites another
    // try and keeps his connection.
    EXPECT_EQ(bob.events.joinFailed, net::code::ServerFull);  // "cannot be reached; try again"
    // The room itself goes on meanwhile.
    alice->setRoomProperties({{"round", Value(int64_t{2})}});
    EXPECT_TRUE(waitUntil([&] { return alice->roomProperties().count("round") != 0; }, 2000));

    ASSERT_TRUE(redis_->start(port));
    // Cleared so that the first new attempt waits for the lobby to list the room; the old failure
    // would trigger one at once.
    bob.events.joinFailed = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!bob->inRoom() && bob.events.joinFailed != 0) {
                // Reset before asking, so a later value belongs to the new attempt.
                bob.events.joinFailed = 0;  // still reconnecting: ask again
                bob->joinRoom("steady");
            } else if (!bob->inRoom() && bob->inLobby() && lists(bob, "steady")) {
                bob->joinRoom("steady");
            }
            return bob->inRoom();
        },
        8000))
        << two.log();
    EXPECT_EQ(bob->roomName(), "steady");
    EXPECT_EQ(alice.events.disconnected + bob.events.disconnected, 0);
}

}  // namespace
}  // namespace hh::test
