// Two games on one machine with --level: the first hosts the room service on loopback, the
// second joins the same room; each shows the other's character. Real UDP on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

#include "app/localroom/LocalRoom.h"
#include "app/registry/GameComponents.h"
#include "character/model/PlayerController.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Layers.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/UiText.h"
#include "room/board/UIManager.h"

namespace hh::test {
namespace {

struct Game {
    explicit Game(const char* name) : world(WorldOptions::temporary(name)) {
        registerGameComponents(world.componentTypes());
        ContentLibrary library;
        std::string why;
        EXPECT_TRUE(library.readProject(HH_CONTENT_DIR, &why)) << why;
        library.loadInto(world, HH_CONTENT_DIR);
        world.service<AnimationLibrary>().loadFolder(std::string(HH_CONTENT_DIR) + "/anim");
    }
    // The other game's main body as this one shows it.
    PlayerController* other() {
        UIManager* board = UIManager::Instance(world);
        if (!board) return nullptr;
        for (auto& ref : board->AllPlayers)
            if (PlayerController* pc = ref.get();
                pc && pc->IsBenti && pc != board->FirstPlayer.get() && pc->activated())
                return pc;
        return nullptr;
    }
    World world;
};

TEST(LocalRoom, TwoGamesOnOneMachineShareTheLevel) {
    Game a("a"), b("b");
    LocalRoom hostRoom(a.world, "Playground", 0);
    std::string error;
    ASSERT_TRUE(hostRoom.start(error)) << error;
    EXPECT_TRUE(hostRoom.hosting());
    a.world.scenes().load("Playground");
    LocalRoom joinRoom(b.world, "Playground", hostRoom.port());
    ASSERT_TRUE(joinRoom.start(error)) << error;
    EXPECT_FALSE(joinRoom.hosting());
    b.world.scenes().load("Playground");

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((!a.other() || !b.other()) && std::chrono::steady_clock::now() < deadline) {
        a.world.runFrame(1.0 / 60);
        b.world.runFrame(1.0 / 60);
    }
    if (!a.other() || !b.other())  // say what the games saw
        for (Game* g : {&a, &b}) {
            const auto& lines = g->world.log().lines();
            for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i)
                ADD_FAILURE() << g->world.name() << ": " << lines[i].text;
        }
    ASSERT_TRUE(hostRoom.spawned());
    ASSERT_TRUE(joinRoom.spawned());
    ASSERT_NE(a.other(), nullptr);
    ASSERT_NE(b.other(), nullptr);
    EXPECT_EQ(a.other()->gameObject().layer(), layers::PlayerOther);
    // The second player's pair enters beside the first one, not inside it.
    PlayerController& host = *UIManager::Instance(a.world)->FirstPlayer;
    EXPECT_GE(std::fabs(host.transform().position().x - a.other()->transform().position().x), 2.5f);

    // The joiner walks; the host's copy of it follows.
    ASSERT_NE(UIManager::Instance(b.world)->FirstPlayer.get(), nullptr);
    UIManager::Instance(b.world)->right();  // away from the host's character
    PlayerController& walker = *UIManager::Instance(b.world)->FirstPlayer;
    float start = walker.transform().position().x;
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (walker.transform().position().x < start + 2 &&
           std::chrono::steady_clock::now() < deadline) {
        a.world.runFrame(1.0 / 60);
        b.world.runFrame(1.0 / 60);
    }
    UIManager::Instance(b.world)->none();
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::fabs(a.other()->transform().position().x - walker.transform().position().x) >
               0.05f &&
           std::chrono::steady_clock::now() < deadline) {
        a.world.runFrame(1.0 / 60);
        b.world.runFrame(1.0 / 60);
    }
    EXPECT_NEAR(a.other()->transform().position().x, walker.transform().position().x, 0.05);
    EXPECT_GT(walker.transform().position().x, start + 2);
}

// Frames of both games until `done` holds or a few seconds pass.
bool runUntil(std::initializer_list<Game*> games, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        for (Game* g : games) g->world.runFrame(1.0 / 60);
    return done();
}

TEST(LocalRoom, LeavingTakesThePlayersCharactersAwayAndALostHostIsShown) {
    Game a("a"), b("b"), c("c");
    auto host = std::make_unique<LocalRoom>(a.world, "Playground", 0);
    std::string error;
    ASSERT_TRUE(host->start(error)) << error;
    a.world.scenes().load("Playground");
    LocalRoom second(b.world, "Playground", host->port());
    ASSERT_TRUE(second.start(error)) << error;
    b.world.scenes().load("Playground");
    LocalRoom third(c.world, "Playground", host->port());
    ASSERT_TRUE(third.start(error)) << error;
    c.world.scenes().load("Playground");
    auto charactersOnHost = [&] {
        int n = 0;
        for (auto& ref : UIManager::Instance(a.world)->AllPlayers) n += ref.get() != nullptr;
        return n;
    };
    // The main bodies; closed clones are not listed.
    ASSERT_TRUE(runUntil({&a, &b, &c}, [&] {
        return a.other() && b.other() && c.other() && charactersOnHost() == 3;
    }));

    // The third player leaves from the level's menu: back to the start scene, and the host's
    // copies of its characters go.
    UIManager::Instance(c.world)->Leave();
    ASSERT_TRUE(runUntil({&a, &b, &c}, [&] { return charactersOnHost() == 2; }));
    EXPECT_EQ(c.world.scenes().activeName(), LocalRoom::kStartScene);

    // The host quits: the other player is told and is back at the start scene.
    host.reset();
    ASSERT_TRUE(runUntil({&b}, [&] {
        return b.world.scenes().activeName() == LocalRoom::kStartScene &&
               b.world.find("RoomNotice") != nullptr;
    }));
    Transform* text = b.world.find("RoomNotice")->transform().find("Panel/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject().getComponent<UiText>()->text(), "与房间服务的连接已断开");
}

}  // namespace
}  // namespace hh::test
