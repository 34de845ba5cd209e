// Two games, each signed in through the login scene and connected to a different room server
// of one deployment, meet in one room through the lobby's own panels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "ClusterProcesses.h"
#include "account/UpdateVersionManager.h"
#include "app/registry/GameComponents.h"
#include "lobby/LobbyMainPanel.h"
#include "lobby/LoginButton.h"
#include "lobby/RoomListEntry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/net/client/EnetClientTransport.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/web/Application.h"
#include "platform/web/ServiceAddresses.h"

namespace hh::test {
namespace {

// Root of the lobby's object paths; the panels and buttons pressed below are named relative to it.
const std::string kLobby = "Canvas/Lobby";

// One complete game with its own folder and world. The helpers find objects by path and answer
// false when one is missing, so a test can poll them before the scene is ready.
struct Game {
    std::filesystem::path folder;
    std::unique_ptr<World> world;
    net::RealtimeClient& client() { return world->service<RealtimeService>().client(); }
    // Counts as shown only if its parents are active too, so a panel inside a hidden one does not.
    bool shown(const std::string& path) {
        GameObject* o = world->find(path);
        return o && o->activeInHierarchy();
    }
    // False if the object or its LoginButton is missing, otherwise the button's own answer.
    // Wrapped in ASSERT_TRUE, a renamed button fails on the spot and not as a later timeout.
    bool press(const std::string& path) {
        GameObject* o = world->find(path);
        return o && o->getComponent<LoginButton>() && o->getComponent<LoginButton>()->press();
    }
    std::string scene() { return world->scenes().activeName(); }
};

// Runs every game on the test's own thread, frame by frame, against real server processes.
class GamesAcrossServers : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("hh-games-across-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        // Made before any server starts: it is handed to the files service, and startGame writes
        // the version file into it.
        std::filesystem::create_directories(folder_ / "files");
        redis_ = std::make_unique<RedisProcess>(folder_ / "redis");
        ASSERT_TRUE(redis_->start());
    }
    void TearDown() override {
        // The worlds end while their servers still run, and before the folder with their data is
        // deleted.
        for (auto& g : games_) g->world.reset();
        games_.clear();
        servers_.clear();
        redis_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // `room` is the server the game connects to for play; `accounts` answers sign-in and update
    // checks and so must have been started with a database and a files folder.
    Game& startGame(const ServerProcess& room, const ServerProcess& accounts) {
        auto g = std::make_unique<Game>();
        // The count is read before this game is added: the first gets game0 and seed 11, the
        // second game1 and seed 12. Separate data and preferences keep the two from sharing a
        // sign-in.
        g->folder = folder_ / ("game" + std::to_string(games_.size()));
        std::filesystem::create_directories(g->folder);
        WorldOptions o;
        o.name = "game" + std::to_string(games_.size());
        o.dataFolder = g->folder / "data";
        o.preferencesFile = g->folder / "prefs.json";
        o.randomSeed = 11 + games_.size();
        g->world = std::make_unique<World>(o);
        World& w = *g->world;
        // Content names components by type, so the types are registered before anything is built
        // from it.
        registerGameComponents(w.componentTypes());
        ContentLibrary library;
        std::string why;
        EXPECT_TRUE(library.readProject(HH_CONTENT_DIR, &why)) << why;
        library.loadInto(w, HH_CONTENT_DIR);
        // Publishes the version this game already has, so the update check finds nothing newer.
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the login scene loads.
        std::ofstream(folder_ / "files" / "version.txt", std::ios::trunc)
            << w.service<Application>().version() << "\n";
        auto& addresses = w.service<ServiceAddresses>();
        addresses.realtimeServers = {{1, {"127.0.0.1", room.port()}}};
        addresses.accountsUrl = ServiceAddresses::loopbackUrl(accounts.accountsPort());
        addresses.updateUrl = ServiceAddresses::loopbackUrl(accounts.filesPort());
        // Addresses and transport are set before the scene loads, so its first frame already has
        // them.
        w.service<RealtimeService>().configure({}, std::make_unique<net::EnetClientTransport>());
        w.scenes().load("Login");
        games_.push_back(std::move(g));
        return *games_.back();
    }

    // The condition is tested before the first frame, so one that already holds costs nothing. The
    // limit is real time, while each pass advances the games by 1/60 second and sleeps 1 ms, so
    // game time can run ahead of the clock.
    bool runUntil(const std::function<bool()>& done, int seconds = 20) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                // On a timeout each game's log is added to the failures, as the cause is often in
                // the game not being waited for.
                for (auto& g : games_)
                    for (const auto& line : g->world->log().lines())
                        ADD_FAILURE() << g->world->name() << ": " << line.text;
                return false;
            }
            // All games advance, whichever is awaited, so the host keeps its connection while the
            // guest signs in.
            for (auto& g : games_) g->world->runFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Follows the player's path: device sign-in, then the server button, then the selection panel.
    // Each press waits for the step before it; ASSERT leaves just this helper, not the calling
    // test.
    void enterLobby(Game& g) {
        ASSERT_TRUE(runUntil([&] { return g.shown("Canvas/SignInDialog"); }));
        ASSERT_TRUE(g.press("Canvas/SignInDialog/Frame/DeviceButton"));
        auto* v = g.world->findFirst<UpdateVersionManager>(true);
        // The user is set once the sign-in has been answered, and the server is chosen after that.
        ASSERT_TRUE(runUntil([&] { return v->tdsUser.has_value(); }));
        ASSERT_TRUE(g.press("Canvas/Login/Server1"));
        ASSERT_TRUE(runUntil([&] { return g.shown(kLobby + "/SelectionPanel"); }));
    }

    std::filesystem::path folder_;
    std::unique_ptr<RedisProcess> redis_;
    std::vector<std::unique_ptr<ServerProcess>> servers_;
    std::vector<std::unique_ptr<Game>> games_;
};

TEST_F(GamesAcrossServers, MeetInOneRoomThroughTheLobby) {
    ServerOptions withAccounts;
    withAccounts.redis = redis_->address();
    withAccounts.accountsDatabase = folder_ / "accounts.sqlite";
    withAccounts.filesFolder = folder_ / "files";
    // No database and no files folder, so this server offers rooms but neither accounts nor
    // updates.
    ServerOptions plain;
    plain.redis = redis_->address();
    auto& one = *servers_.emplace_back(std::make_unique<ServerProcess>(folder_, "one"));
    auto& two = *servers_.emplace_back(std::make_unique<ServerProcess>(folder_, "two"));
    ASSERT_TRUE(one.start(withAccounts)) << one.log();
    ASSERT_TRUE(two.start(plain)) << two.log();

    Game& host = startGame(one, one);
    // Plays on the second server but signs in at the first, which alone has accounts.
    Game& guest = startGame(two, one);
    enterLobby(host);
    enterLobby(guest);

    ASSERT_TRUE(host.press(kLobby + "/SelectionPanel/CreateRoom"));
    ASSERT_TRUE(host.press(kLobby + "/CreateRoomPanel/Create"));
    // Being in the room is not enough: the level must have replaced the login scene, as its name
    // is read below.
    ASSERT_TRUE(runUntil([&] { return host.client().inRoom() && host.scene() != "Login"; }))
        << "in room " << host.client().inRoom() << ", scene " << host.scene() << ", room scene "
        << host.client().roomScene();
    // The lobby panel chose the room's name and level, so both are read back and not assumed.
    const std::string room = host.client().roomName();
    const std::string level = host.scene();

    ASSERT_TRUE(guest.press(kLobby + "/SelectionPanel/RoomList"));
    auto* lobby = guest.world->findFirst<LobbyMainPanel>(true);
    // Looked up afresh on each call, because the lobby may replace its rows between frames. Null
    // while the room is unlisted, its object gone or the list hidden.
    auto row = [&]() -> RoomListEntry* {
        auto it = lobby->roomListEntries.find(room);
        GameObject* o = it == lobby->roomListEntries.end() ? nullptr : it->second.get();
        return o && o->activeInHierarchy() ? o->getComponent<RoomListEntry>() : nullptr;
    };
    ASSERT_TRUE(runUntil([&] { return row() != nullptr; })) << "the room never reached the list";
    // Not null: it was checked just now and no frame has run since.
    row()->join();
    ASSERT_TRUE(runUntil([&] { return guest.client().inRoom() && guest.scene() == level; }))
        << two.log();
    EXPECT_EQ(guest.client().roomName(), room);
    ASSERT_TRUE(runUntil([&] { return host.client().players().size() == 2; }));
    // Shows that the guest really began on the second server and was sent to the first; meeting in
    // one room would not prove it.
    EXPECT_NE(two.log().find("moves to " + one.id()), std::string::npos) << two.log();
}

}  // namespace
}  // namespace hh::test
