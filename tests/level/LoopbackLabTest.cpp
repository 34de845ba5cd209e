// Real games in the gate and explosives levels on the embedded services (real UDP on
// loopback): what one player does to a gate, a brick wall or a balloon shows on the other
// screens, and a game that joins later sees the same.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../chat/LevelGame.h"
#include "character/net/CharacterCalls.h"
#include "level/explosives/Brick.h"
#include "level/gates/fourplayerstostart.h"
#include "level/objects/RoomState.h"
#include "level/props/Balloon.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TextMesh.h"

namespace hh::test {
namespace {

PlayerController& mine(Game& g) {
    return *UIManager::Instance(g.world)->FirstPlayer;
}

void place(PlayerController& pc, Vec2 at) {
    pc.transform().setPosition(at);
    auto* body = pc.gameObject().getComponent<Rigidbody2D>();
    body->setPosition(at);
    body->setVelocity({});
}

fourplayerstostart& gate(Game& g, const char* name) {
    return *g.world.find(name)->getComponent<fourplayerstostart>();
}

// Games joining one level's room; the first hosts the service.
struct Room {
    explicit Room(const char* level) : level(level) {}
    // The first look at each other: every game loads the level and spawns its pair.
    bool meet() {
        return runUntil(
            all(), [&] { return settled(); }, 150);
    }
    Game& join(const char* name) {
        games.push_back(std::make_unique<Game>(name));
        Game& g = *games.back();
        rooms.push_back(std::make_unique<LocalRoom>(g.world, level, rooms.empty() ? 0 : port));
        std::string error;
        EXPECT_TRUE(rooms.back()->start(error)) << error;
        if (rooms.size() == 1) port = rooms.back()->port();
        g.world.scenes().load(level);
        return g;
    }
    std::vector<Game*> all() {
        std::vector<Game*> out;
        for (auto& g : games) out.push_back(g.get());
        return out;
    }
    // Every game sees every other one's main body.
    bool settled() {
        for (auto& g : games) {
            UIManager* board = UIManager::Instance(g->world);
            if (!board || !board->FirstPlayer) return false;
            int others = 0;
            for (auto& ref : board->AllPlayers)
                if (PlayerController* pc = ref.get();
                    pc && pc->IsBenti && pc != board->FirstPlayer.get() && pc->activated())
                    ++others;
            if (others + 1 < static_cast<int>(games.size())) return false;
        }
        return true;
    }
    std::string level;
    uint16_t port = 0;
    std::vector<std::unique_ptr<Game>> games;
    std::vector<std::unique_ptr<LocalRoom>> rooms;
};

std::set<std::pair<int, int>> missingBricks(Game& g) {
    std::set<std::pair<int, int>> out;
    for (Brick* b : g.world.findAll<Brick>(true))
        if (!b->present()) {
            Vec3 p = b->transform().position();
            out.insert({static_cast<int>(p.x * 100 + 0.5f), static_cast<int>(p.y * 100 + 0.5f)});
        }
    return out;
}

TEST(LoopbackLabs, TwoGamesOpenAGateTogetherAndAThirdThatComesLaterSeesItOpen) {
    Room room("GatesLab");
    Game& a = room.join("a");
    Game& b = room.join("b");
    ASSERT_TRUE(room.meet());
    Vec2 middle = a.world.find("TwoGate")->transform().position().xy();
    place(mine(a), middle + Vec2{-1.2f, -0.5f});
    ASSERT_TRUE(runUntil(room.all(), [&] { return gate(b, "TwoGate").players_Acount == 1; }));
    EXPECT_FALSE(gate(a, "TwoGate").doorOpen()) << "one character opened a two-player gate";
    place(mine(b), middle + Vec2{1.2f, -0.5f});
    ASSERT_TRUE(runUntil(room.all(), [&] {
        return gate(a, "TwoGate").doorOpen() && gate(b, "TwoGate").doorOpen();
    }));
    EXPECT_EQ(gate(b, "TwoGate").Playersinstruction->text(), "通道开启,30秒后关闭");
    Game& c = room.join("c");
    // Frames run as fast as they can while the third game joins, so on a slow machine the
    // passage may already have closed again: the later game must show what the others show.
    auto same = [&] {
        return gate(c, "TwoGate").doorOpen() == gate(a, "TwoGate").doorOpen() &&
               gate(c, "TwoGate").Playersinstruction->text() ==
                   gate(a, "TwoGate").Playersinstruction->text();
    };
    // Three sanitised games joining on a busy machine: a longer bound, still ended by `same`.
    ASSERT_TRUE(runUntil(
        room.all(), [&] { return room.settled() && same(); }, 150));
    if (gate(a, "TwoGate").doorOpen()) {
        EXPECT_TRUE(gate(c, "TwoGate").doorOpen()) << "the later game sees the passage shut";
        EXPECT_EQ(gate(c, "TwoGate").Playersinstruction->text(), "通道开启,30秒后关闭");
    }
}

TEST(LoopbackLabs, ABombOnTheWallTakesTheSameBricksOnEveryScreenAndABalloonPopsForBoth) {
    Room room("BoomLab");
    Game& a = room.join("a");
    Game& b = room.join("b");
    ASSERT_TRUE(room.meet());
    ASSERT_TRUE(runUntil(room.all(), [&] {
        return b.world.findAll<Brick>(true).size() == 12 &&
               a.world.findAll<Brick>(true).size() == 12;
    }));
    // The joining game throws; its bomb meets the wall and goes off there and then.
    Vec3 wall = b.world.find("BrickWall")->transform().position();
    ASSERT_NE(roomstate::create(b.world, "Zhadan", wall + Vec3{0.4f, 3.5f, 0}, 0, false), nullptr);
    ASSERT_TRUE(runUntil(room.all(), [&] {
        return !missingBricks(a).empty() && missingBricks(a) == missingBricks(b);
    }));

    // The host's balloon bumps into the joiner's character, which has thorns stuck on it.
    mine(b).gameObject().getComponent<NetworkView>()->send(
        CharacterCalls::QuCi, net::RpcTarget::AllBuffered, std::vector<int32_t>{1});
    place(mine(a), {-5, 0.6f});
    place(mine(b), {-2, 0.6f});
    Balloon* own = mine(a).transform().parent()->gameObject().getComponentInChildren<Balloon>(true);
    ASSERT_NE(own, nullptr);
    PlayerController* seen = a.other();
    ASSERT_NE(seen, nullptr);
    ASSERT_TRUE(runUntil(room.all(), [&] {
        return seen->Stick_Parent->transform().child(1)->gameObject().activeSelf();
    }));
    ASSERT_TRUE(runUntil(room.all(), [&] {
        if (!own->Explode) {
            own->myRB->setPosition(seen->transform().position().xy() + Vec2{0.3f, 0});
            own->myRB->setVelocity({-3, 0});
        }
        Balloon* there =
            b.other()
                ? b.other()->transform().parent()->gameObject().getComponentInChildren<Balloon>(
                      true)
                : nullptr;
        return own->Explode && there && there->Explode;
    }));
}

}  // namespace
}  // namespace hh::test
