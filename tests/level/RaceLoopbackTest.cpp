// Three games in RaceLab's room on the embedded services (real UDP on loopback): the host
// starts two matches with the start button; the fire-raisers win the first by setting everyone
// alight, the escapers the second by lasting until the time is up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../chat/LevelGame.h"
#include "level/race/zonghuo.h"
#include "level/scenery/LabelText.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"

namespace hh::test {
namespace {

struct RaceGame : Game {
    using Game::Game;
    UIManager& board() { return *UIManager::Instance(world); }
    zonghuo& race() { return *world.findFirst<zonghuo>(true); }
    PlayerController& me() { return *board().FirstPlayer; }
    int mainBodies() {
        int n = 0;
        for (auto& ref : board().AllPlayers)
            if (PlayerController* pc = ref.get(); pc && pc->IsBenti && pc->activated()) ++n;
        return n;
    }
    int greenFires() {
        int n = 0;
        for (auto& ref : board().AllPlayers)
            if (PlayerController* pc = ref.get();
                pc && pc->IsBenti && pc->myFire_Time == zonghuo::kGreenFireTime)
                ++n;
        return n;
    }
    std::string result() {
        GameObject* panel = board().End_Result.get();
        return panel && panel->activeInHierarchy() ? labeltext::get(panel) : "";
    }
    bool startShown() {
        GameObject* panel = board().StartGame.get();
        return panel && panel->activeInHierarchy();
    }
    void pressStart() {
        board()
            .StartGame->transform()
            .child(0)
            ->gameObject()
            .getComponent<Button>()
            ->onClick.invoke();
    }
    void moveTo(const std::string& path, float dx = 0) {
        Vec3 at = world.find(path)->transform().position();
        Vec2 to{at.x + dx, 0.6f};
        me().transform().setPosition(to);
        auto* rb = me().gameObject().getComponent<Rigidbody2D>();
        rb->setPosition(to);
        rb->setVelocity({});
    }
    std::string region(const char* part) {
        return "Region" + std::to_string(race().Leixing) + "/" + part;
    }
};

TEST(RaceOverLoopback, ThreeGamesPlayARaceToEachSidesWin) {
    RaceGame a("a"), b("b"), c("c");
    std::vector<Game*> games{&a, &b, &c};
    std::vector<RaceGame*> all{&a, &b, &c};
    LocalRoom hostRoom(a.world, "RaceLab", 0);
    std::string error;
    ASSERT_TRUE(hostRoom.start(error)) << error;
    a.world.scenes().load("RaceLab");
    LocalRoom joinB(b.world, "RaceLab", hostRoom.port());
    ASSERT_TRUE(joinB.start(error)) << error;
    b.world.scenes().load("RaceLab");
    LocalRoom joinC(c.world, "RaceLab", hostRoom.port());
    ASSERT_TRUE(joinC.start(error)) << error;
    c.world.scenes().load("RaceLab");
    ASSERT_TRUE(runUntil(games, [&] {
        for (RaceGame* g : all)
            if (!UIManager::Instance(g->world) || g->mainBodies() != 3) return false;
        return a.startShown();
    })) << "the three games did not meet in the level";
    EXPECT_FALSE(b.startShown()) << "a guest sees the start panel";

    // The room's host: under load these games can run many frames between two of the host's
    // packets, and the host watchdog may then hand the room to another game.
    auto host = [&]() -> RaceGame& {
        for (RaceGame* g : all)
            if (g->world.service<RealtimeService>().client().isMasterClient()) return *g;
        return a;
    };
    auto playMatch = [&](bool burnEscapers, const char* expected) {
        // The countdown is held until the host sees the others' characters in the region: these
        // games run frames faster than the clock, and the others' moves reach the host by it.
        for (RaceGame* g : all) g->race().Wait_Time = 20;
        host().pressStart();
        ASSERT_TRUE(runUntil(games, [&] {
            for (RaceGame* g : all)
                if (!g->race().gamestart || g->race().Leixing != all[0]->race().Leixing)
                    return false;
            return true;
        })) << "the match did not begin everywhere in one region";
        for (size_t i = 0; i < all.size(); ++i)
            all[i]->moveTo(all[i]->region("JianCe"), -5.2f + 1.4f * static_cast<float>(i));
        ASSERT_TRUE(runUntil(games, [&] {
            return host().race().charactersInRegion(host().race().Leixing).size() == 3;
        })) << "the host does not see everyone in the region";
        ASSERT_GT(host().race().Wait_Time, 0) << "the draw came before the host saw everyone";
        for (RaceGame* g : all) g->race().Wait_Time = 1;  // the draw at the next tick
        ASSERT_TRUE(runUntil(games, [&] {
            for (RaceGame* g : all)
                if (g->greenFires() != 1) return false;
            return true;
        })) << "not one fire-raiser on every screen";
        // The escapers stay in the fire: a burning character runs, and one that reaches the
        // region's pond is put out, which would leave the race to the clock.
        auto escapersInTheFire = [&] {
            if (!burnEscapers) return;
            for (RaceGame* g : all)
                if (g->me().myFire_Time != zonghuo::kGreenFireTime)
                    g->moveTo(g->region("RandomPosition/Fire0"));
        };
        ASSERT_TRUE(runUntil(games,
                             [&] {
                                 escapersInTheFire();
                                 for (RaceGame* g : all)
                                     if (g->result() != expected) return false;
                                 return true;
                             }))
            << "a: " << a.result() << " b: " << b.result() << " c: " << c.result();
        ASSERT_TRUE(runUntil(games,
                             [&] {
                                 for (RaceGame* g : all)
                                     if (g->race().gamestart) return false;
                                 return host().startShown();
                             }))
            << "the match did not end: " <<
            [&] {
                std::string out;
                for (RaceGame* g : all)
                    out += std::string(g->world.service<RealtimeService>().client().isMasterClient()
                                           ? "host "
                                           : "guest ") +
                           (g->race().gamestart ? "running " : "ended ") +
                           (g->startShown() ? "panel; " : "no panel; ");
                return out;
            }();
        for (RaceGame* g : all) EXPECT_EQ(g->me().myFire_Time, 4);
    };
    playMatch(true, zonghuo::kFireRaisersWin);
    for (RaceGame* g : all) g->race().game_originaltime = 4;
    playMatch(false, zonghuo::kEscapersWin);
}

}  // namespace
}  // namespace hh::test
