// Deaths in the deadly zones, the bodies they leave on every client, the revival at the last
// respawn point touched, and the first and later death waits.
#include <algorithm>

#include "../zones/ZoneLevelFixture.h"
#include "platform/core/GameObject.h"
#include "platform/net/world/NetworkView.h"

namespace hh::test {
namespace {

class DeathAndRevival : public ZoneLevel {
  protected:
    void SetUp() override { begin(2, "{}", "ZonesDeadly"); }
    // Counts bodies by template among the root objects only, so a body attached to another object,
    // as the saw's is, would not be found. Objects already queued for destruction are left out, so
    // a removed body stops counting at once.
    int bodiesIn(int player, const std::string& templateName) {
        int n = 0;
        for (GameObject* root : world(player).roots())
            if (root->templateName() == templateName && !root->isDestroyQueued()) ++n;
        return n;
    }
};

// Traces one death through the owner's state, the body on both clients and the way back. Respawn2
// is touched first so that the return can be told from one to the level's start.
TEST_F(DeathAndRevival, ADeathLeavesABodyEverywhereAndTheCharacterReturnsToTheLastRespawnPoint) {
    PlayerController& pc = own();
    enter(pc, "Respawn2");
    ASSERT_EQ(pc.HitRespawn.get(), &zone("Respawn2"));
    size_t freeThorns = pc.ci.size();
    enter(pc, "Swamp");
    int died = now();
    EXPECT_EQ(pc.My_Character, Player_Status::Dead);
    EXPECT_TRUE(pc.death);
    EXPECT_TRUE(body(pc).bodyType() == BodyType::Static);
    // Each death takes up to four free thorns out of `ci`. The subtraction is unsigned, so the
    // level has to start with at least four.
    EXPECT_EQ(pc.ci.size(), freeThorns - 4);
    ASSERT_EQ(pc.allbodies.size(), 1u);
    letOthersSee();
    EXPECT_EQ(bodiesIn(0, "Deadwater"), 1);
    EXPECT_EQ(bodiesIn(1, "Deadwater"), 1);
    EXPECT_EQ(remote(1, 0)->My_Character, Player_Status::Dead);

    // The first death of a character waits 0.3 s.
    ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Alive; }, 60), 0);
    // 0.3 s / 0.02 s = 15 steps, with up to two more allowed.
    EXPECT_GE(now() - died, 15);
    EXPECT_LE(now() - died, 17);
    Vec2 respawn = zone("Respawn2").transform().position().xy();
    EXPECT_NEAR(pc.transform().position().x, respawn.x, 1e-3);
    // The first wait is used up; from here on deathtime holds the shorter 0.1 s, or 5 steps.
    EXPECT_FLOAT_EQ(pc.deathtime, 0.1f);
    steps(30);
    // The copy gets 30 steps to follow and a wider tolerance than the owner, whose own position
    // must be exact to 1e-3.
    EXPECT_NEAR(remote(1, 0)->transform().position().x, respawn.x, 0.3f);
}

TEST_F(DeathAndRevival, EveryDeadlyZoneKillsButAFrozenCharacterIsSpared) {
    struct Case {
        const char* zone;
        bool frozen;
        bool dies;
    };
    // Every zone appears twice, once for a normal and once for a frozen character, so a zone that
    // spares everybody fails as surely as one that spares nobody.
    const Case cases[] = {{"Spikes", false, true},       {"Saw/SawBlade", false, true},
                          {"Swamp", false, true},        {"Spikes", true, false},
                          {"Saw/SawBlade", true, false}, {"Swamp", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + (c.frozen ? " frozen" : ""));
        PlayerController& pc = own();
        if (c.frozen) pc.IceOnforallRPC();
        enter(pc, c.zone);
        EXPECT_EQ(pc.My_Character == Player_Status::Dead, c.dies);
        // The zone is left before thawing, so the character does not lose the protection of the
        // ice while still inside something deadly.
        leaveZones(pc);
        if (c.frozen) pc.iceoff_for_Melt();
        ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Alive; }, 60), 0);
    }
}

TEST_F(DeathAndRevival, ABodyLeftByTheSawMovesWithIt) {
    PlayerController& pc = own();
    enter(pc, "Saw/SawBlade");
    ASSERT_EQ(pc.allbodies.size(), 1u);
    GameObject* corpse = pc.allbodies.front().get();
    ASSERT_NE(corpse, nullptr);
    // The body hangs under the blade in the transform tree. Moving the Saw by 2 therefore moves it
    // by 2 at once, with no step run in between.
    EXPECT_EQ(corpse->transform().parent(), &zone("Saw/SawBlade").transform());
    Vec3 before = corpse->transform().position();
    GameObject& saw = zone("Saw");
    saw.transform().setPosition(saw.transform().position() + Vec3{2, 0, 0});
    EXPECT_NEAR(corpse->transform().position().x, before.x + 2, 1e-4);
}

TEST_F(DeathAndRevival, OnlyTheTenLatestBodiesStay) {
    PlayerController& pc = own();
    // Eleven deaths are one more than the limit, so exactly one body has to go.
    for (int i = 0; i < 11; ++i) {
        enter(pc, "Swamp");
        ASSERT_EQ(pc.My_Character, Player_Status::Dead);
        leaveZones(pc);
        ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Alive; }, 60), 0);
        pc.ci = {0, 1, 2, 3};  // thorns drop off again after a while; keep deaths alike
    }
    letOthersSee();
    EXPECT_EQ(pc.allbodies.size(), 10u);
    // The list in `allbodies` could shrink while the objects stay, so the bodies themselves are
    // counted in both worlds.
    EXPECT_EQ(bodiesIn(0, "Deadwater"), 10);
    EXPECT_EQ(bodiesIn(1, "Deadwater"), 10);
}

TEST_F(DeathAndRevival, UpToFourFreeThornSlotsStickWithEachDeathInOneCall) {
    PlayerController& pc = own();
    std::vector<std::vector<int32_t>> sent;
    // Listens on the character's own view and keeps a copy of every thorn list, so both the number
    // of calls and their contents can be checked.
    pc.gameObject().getComponent<NetworkView>()->onRpc<std::vector<int32_t>>(
        "QuCi", [&](std::vector<int32_t> thorns) { sent.push_back(std::move(thorns)); });
    struct Case {
        std::vector<int32_t> free;
        size_t left;
        std::vector<int32_t> expected;  // sorted; empty: nothing sent
    };
    // Six free thorns lose any four and keep two; {7, 9} is used up and padded to four entries; no
    // free thorns send nothing. Where four or more are free, `expected` stays empty because the
    // test does not fix which ones are taken.
    const Case cases[] = {{{0, 1, 2, 3, 4, 5}, 2, {}}, {{7, 9}, 0, {0, 0, 7, 9}}, {{}, 0, {}}};
    for (const Case& c : cases) {
        sent.clear();
        pc.ci = c.free;
        // The death is run directly, without a zone, so `ci` holds just what the case put there.
        pc.deathSteps(true);
        EXPECT_EQ(pc.ci.size(), c.left);
        if (c.free.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            ASSERT_EQ(sent[0].size(), 4u);
            std::vector<int32_t> got = sent[0];
            if (!c.expected.empty()) {
                // For {7, 9} the first two entries hold 7 and 9 in either order, and the last two
                // are 0.
                EXPECT_EQ(got[2], 0);  // unfilled slots stay 0, after the filled ones
                std::sort(got.begin(), got.end());
                EXPECT_EQ(got, c.expected);
            } else {
                // Each entry must be one of the free thorns, and after sorting no two neighbours
                // may be equal: 0, 1, 3, 5 passes, while 1, 3, 3, 5 fails.
                for (int32_t t : got) EXPECT_EQ(std::count(c.free.begin(), c.free.end(), t), 1);
                std::sort(got.begin(), got.end());
                EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end());
            }
        }
        // Brings the character back to life before the next case runs the death again.
        pc.RecoverFromDeath();
    }
}

TEST_F(DeathAndRevival, ADeadSolidKillsOnContact) {
    PlayerController& pc = own();
    GameObject& cactus = zone("Cactus");
    // Placed 1.2 above the centre of the cactus, so that it drops onto the solid and dies by
    // touching it.
    place(pc, cactus.transform().position().xy() + Vec2{0, 1.2f});
    int dead = stepsUntil([&] { return pc.My_Character == Player_Status::Dead; }, 40);
    EXPECT_GT(dead, 0);
}

TEST_F(DeathAndRevival, DyingOnSomethingDeadlyEndsSlowMotionButDrowningInTheSwampDoesNot) {
    struct Case {
        const char* zone;
        bool ends;
    };
    for (Case c : {Case{"Spikes", true}, Case{"Swamp", false}}) {
        SCOPED_TRACE(c.zone);
        PlayerController& pc = own();
        pc.My_Zidan();
        ASSERT_FLOAT_EQ(world().time().timeScale(), 0.1f);
        place(pc, zone(c.zone).transform().position().xy());
        ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Dead; }, 10), 0);
        // Comparing with `ends` checks both directions: the spikes must restore time scale 1 and
        // the 0.02 s step, while after the swamp neither may be back yet.
        EXPECT_EQ(world().time().timeScale() == 1, c.ends);
        EXPECT_EQ(world().time().fixedDeltaTime() == 0.02f, c.ends);
        // Called in both cases, because the swamp leaves slow motion running, and the wait for the
        // revival should not depend on it.
        pc.Out_My_Zidan();
        ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Alive; }, 60), 0);
    }
}

}  // namespace
}  // namespace hh::test
