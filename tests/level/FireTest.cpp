/*
 * Checks how fire, water, light and cold act on each other in the level, and how long the effects
 * last. Water, sparks, drops or characters are moved onto an object, the simulation steps so that
 * the contact registers, and the state is then read in one or more players' worlds. Several tests
 * let a player join late, to see whether the room itself remembers what happened. Durations are
 * compared either in steps, 50 to a second, or in seconds of player 0's clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelLabFixture.h"
#include "level/creatures/ghost.h"
#include "level/fire/Denglong.h"
#include "level/fire/Fire_Control.h"
#include "level/fire/Rain.h"
#include "level/fire/RainControl.h"
#include "level/fire/huoba.h"
#include "level/fire/icesmelt.h"
#include "level/fire/jiguang.h"
#include "level/objects/RoomState.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Light2D.h"

namespace hh::test {
namespace {

constexpr int kThirtySeconds = 1500;  // steps

class FireLab : public LevelLab {
  protected:
    Fire_Control& fire(const std::string& name, int player = 0) {
        return *world(player).find(name)->getComponent<Fire_Control>();
    }
    Denglong& lantern(const std::string& name, int player = 0) {
        return *world(player).find(name)->getComponent<Denglong>();
    }
    static huoba& torch(PlayerController& pc) {
        return *pc.gameObject().getComponentInChildren<huoba>(true);
    }
    // A bit of water: on its own, or carried by a character (then its owner stamps the fire).
    GameObject& bucket(int player = 0) { return *world(player).find("WaterBucket"); }
    void douse(const std::string& fireName, PlayerController* carrier = nullptr) {
        GameObject& water = bucket();
        // The water is attached to its carrier before it touches the fire, since the contact
        // decides whether the room gets a stamp. Two steps later it goes off to (2, 12), so that
        // it cannot put the fire out again; it stays attached.
        if (carrier) water.transform().setParent(&carrier->transform());
        moveBody(water, zone(fireName).transform().position().xy());
        steps(2);
        moveBody(water, {2, 12});
    }
    // Sets the transform and, where there is one, the body too, so that the physics step does not
    // start from the old place.
    static void moveBody(GameObject& o, Vec2 to) {
        o.transform().setPosition(to);
        if (auto* rb = o.getComponent<Rigidbody2D>()) rb->setPosition(to);
    }
    double clock() { return world(0).time().time(); }
    // A spark that lights torches: a small "Fire" trigger wherever it is put.
    GameObject& spark(int player = 0) {
        GameObject& s = world(player).createObject("Spark");
        s.setTag("Fire");
        s.setLayer(11);
        s.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
        auto& c = s.addComponent<CircleCollider2D>();
        c.setTrigger(true);
        c.setRadius(0.3f);
        return s;
    }
};

TEST_F(FireLab, WaterPutsAFireOutForThirtySecondsAndALateJoinerSeesTheSame) {
    begin(1, "{}", "FireLab");
    parkAside(0);
    douse("Bonfire", &own(0));
    // Read after the two steps of douse, so it may lag the contact a little; the 0.06 s allowed
    // below are three steps.
    double out = clock();
    EXPECT_FALSE(fire("Bonfire").burning());
    ASSERT_TRUE(roomstate::stamp(world(0), "Bonfire").has_value());
    steps(500);  // 10 s
    joinLate();
    EXPECT_FALSE(fire("Bonfire", 1).burning()) << "the late player sees it burning";
    int back0 = stepsUntil([&] { return fire("Bonfire").burning(); }, kThirtySeconds);
    ASSERT_GT(back0, 0);
    EXPECT_NEAR(clock() - out, 30, 0.06);
    // No extra step is granted here: the late fire must return by the room's stamp, not 30 s after
    // joining.
    EXPECT_TRUE(fire("Bonfire", 1).burning()) << "the late player's fire lags";
    EXPECT_FALSE(world(0).find("Bonfire/Smoke")->activeSelf());
}

TEST_F(FireLab, WaterNoCharacterCarriesChangesOnlyThisScreen) {
    begin(2, "{}", "FireLab");
    // Without a carrier there is no stamp, so the 30 s have to run on this screen's own account.
    douse("Brazier");
    EXPECT_FALSE(fire("Brazier").burning());
    EXPECT_FALSE(roomstate::stamp(world(0), "Brazier").has_value());
    steps(kThirtySeconds + 5);
    EXPECT_TRUE(fire("Brazier").burning()) << "it must burn again 30 s later all the same";
}

TEST_F(FireLab, AFireLongOutBurnsAgainWhenTheAppComesBack) {
    begin(1, "{}", "FireLab");
    parkAside(0);
    douse("Bonfire", &own(0));
    session_->setSuspended(0, true);
    steps(3000);  // a minute in the background: no frames, no timers
    session_->setSuspended(0, false);
    // Still out, since nothing ran to relight it; the return from the pause below has to notice
    // that the 30 s are long over.
    EXPECT_FALSE(fire("Bonfire").burning());
    world(0).applicationPause(true);
    world(0).applicationPause(false);
    EXPECT_GT(stepsUntil([&] { return fire("Bonfire").burning(); }, 10), 0);
}

TEST_F(FireLab, ATorchLightsALanternForEveryoneAndItGoesDarkThirtySecondsLater) {
    begin(2, "{}", "FireLab");
    parkAside(1);
    ASSERT_GT(torch(own(0)).ranshao_time, 0) << "the torch starts burning";
    place(own(0), zone("Lantern1").transform().position().xy());
    steps(1);
    double lit = clock();
    EXPECT_TRUE(lantern("Lantern1").lit());
    letOthersSee();
    EXPECT_TRUE(lantern("Lantern1", 1).lit()) << "the other copy saw the torch come by";
    // The torch moves off at once, so the 30 s run from this one contact.
    leaveZones(own(0));
    steps(100);
    joinLate();
    EXPECT_TRUE(lantern("Lantern1", 2).lit()) << "a late player sees the lantern lit";
    stepsUntil([&] { return !lantern("Lantern1").lit(); }, kThirtySeconds);
    EXPECT_NEAR(clock() - lit, 30, 0.06);
    // A timeout gives -1, which also passes this bound; the line only grants up to 10 more steps,
    // and the next one decides.
    EXPECT_GT(stepsUntil([&] { return !lantern("Lantern1", 2).lit(); }, 10), -2);
    EXPECT_FALSE(lantern("Lantern1", 2).lit());
}

TEST_F(FireLab, ATorchBurnsDownInThreeStagesWithOneCallPerChange) {
    begin(2, "{}", "FireLab");
    parkAside(0, -5);
    parkAside(1, -2);
    std::vector<std::string> calls;
    // Player 1's copy of player 0's character: recording there shows which calls really crossed
    // the network, and in what order.
    auto* seen = session_->character(1, 0, true)->gameObject().getComponent<NetworkView>();
    for (const char* c : {"startfire", "stopfire", "firestatus1", "firestatus2", "firestatus3"})
        seen->onRpc<>(c, [&calls, c] { calls.emplace_back(c); });
    huoba& t = torch(own(0));
    // The torch starts burning, so it is put out first; this is the leading stopfire in the
    // expected list, and the spark then starts a full burn from a known point.
    moveBody(bucket(), t.transform().position().xy());
    steps(2);
    moveBody(bucket(), {2, 12});
    EXPECT_FALSE(t.fire->activeSelf());
    EXPECT_EQ(t.mylight->intensity(), 0);
    GameObject& s = spark();
    moveBody(s, t.transform().position().xy());
    steps(2);
    moveBody(s, {-30, 30});
    ASSERT_TRUE(t.fire->activeSelf());
    steps(huoba::kFreshBurn + 20);
    letOthersSee();
    std::vector<std::string> expected = {"stopfire",    "startfire",   "firestatus1",
                                         "firestatus2", "firestatus3", "stopfire"};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(t.fire->activeSelf());
    huoba& remoteTorch = torch(*session_->character(1, 0, true));
    EXPECT_FALSE(remoteTorch.fire->activeSelf()) << "the other player's copy still burns";
}

TEST_F(FireLab, ALateJoinerReplaysTheTorchsCallsAndEndsInItsStage) {
    begin(2, "{}", "FireLab");
    parkAside(0, -5);
    parkAside(1, -2);
    huoba& t = torch(own(0));
    moveBody(bucket(), t.transform().position().xy());
    steps(2);
    moveBody(bucket(), {2, 12});
    GameObject& s = spark();
    moveBody(s, t.transform().position().xy());
    steps(2);
    moveBody(s, {-30, 30});
    // Two stages of 300 steps are over and 50 steps of the third have run, so the values of
    // kStages[2] are expected.
    steps(2 * 300 + 50);  // into the third stage
    joinLate();
    huoba& late = torch(*session_->character(2, 0, true));
    EXPECT_TRUE(late.fire->activeSelf());
    EXPECT_FLOAT_EQ(late.mylight->intensity(), huoba::kStages[2].intensity);
    EXPECT_NEAR(late.fire->transform().localScale().x, t.originalscale.x * huoba::kStages[2].scale,
                1e-4);
}

TEST_F(FireLab, ATorchLeftOutInTheDarkSummonsAGhostButNotInALitPlace) {
    struct Case {
        bool lit;
        const char* where;
    } cases[] = {{false, "in the dark"}, {true, "under a lit lantern"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        begin(1, "{}", "FireLab");
        PlayerController& pc = own(0);
        Vec2 at = zone("Lantern2").transform().position().xy() + Vec2{0, -2.5f};
        if (c.lit) lantern("Lantern2").Dianliang();
        place(pc, at);
        steps(2);
        huoba& t = torch(pc);
        // Rain puts it out.
        auto* drop = roomstate::create(world(0), "RainDrop", Vec3(t.transform().position().xy(), 0),
                                       0, true);
        ASSERT_NE(drop, nullptr);
        // Without gravity the drop stays on the torch long enough to touch it.
        drop->getComponent<Rigidbody2D>()->setGravityScale(0);
        steps(2);
        ASSERT_FALSE(t.fire->activeSelf()) << "rain did not put the torch out";
        // In the lit case the full 400 steps must pass without a ghost, which comes back as -1.
        int ghostAt = stepsUntil([&] { return !world(0).findAll<ghost>().empty(); }, 400);
        if (c.lit) {
            EXPECT_EQ(ghostAt, -1) << "a ghost came to a lit place";
        } else {
            EXPECT_NEAR(ghostAt, huoba::kGhostAfterSteps, 3);
            ASSERT_FALSE(world(0).findAll<ghost>().empty());
            Vec2 g = world(0).findAll<ghost>().front()->transform().position().xy();
            Vec2 d = g - t.transform().position().xy();
            // Checked per axis, so the ghost may stand anywhere in a square: an offset of (6, 6)
            // passes though it is about 8.5 away.
            EXPECT_LE(std::fabs(d.x), 6.1f);
            EXPECT_LE(std::fabs(d.y), 6.1f);
        }
        session_.reset();
    }
}

TEST_F(FireLab, FireNearAFrozenCharacterMeltsTheIceAndTwoFiresMeltFaster) {
    int stepsFor[2] = {0, 0};
    for (int fires = 1; fires <= 2; ++fires) {
        SCOPED_TRACE(fires);
        begin(1, "{}", "FireLab");
        Vec2 at = zone("IceFire").transform().position().xy() + Vec2{1.5f, -0.4f};
        if (fires == 2) {
            GameObject& second = zone("Brazier");
            // The character stands 1.5 to the right of the first fire, so this one, 3.5 to the
            // right, is 2 away on its other side and both are in reach.
            moveBody(second, zone("IceFire").transform().position().xy() + Vec2{3.5f, 0});
        }
        PlayerController& pc = own(0);
        place(pc, at);
        steps(1);
        pc.IceOnforallRPC();
        auto& melting = *pc.gameObject().getComponentInChildren<icesmelt>(true);
        stepsFor[fires - 1] =
            stepsUntil([&] { return pc.My_Character != Player_Status::Ice; }, 3000);
        // Must hold in both runs, as a timeout of -1 would otherwise win the comparison at the
        // end.
        EXPECT_GT(stepsFor[fires - 1], 0) << "never thawed";
        EXPECT_EQ(melting.fireNearby, fires);
        EXPECT_EQ(pc.iceGaugeFill(), 0);
        session_.reset();
    }
    EXPECT_LT(stepsFor[1], stepsFor[0]);
}

TEST_F(FireLab, RainFallsOnTheHostsClockAndEachDropGoesAfterItsLife) {
    begin(2, "{}", "FireLab");
    auto& area = *world(0).find("RainArea")->getComponent<RainControl>();
    // The empty area stays dry for more than a whole period, yet the first shower falls within
    // three steps of someone entering.
    steps(510);  // longer than one rain period: the first shower comes at once
    EXPECT_EQ(world(0).findAll<Rain>().size(), 0u) << "rain before anyone came";
    enter(own(0), "RainArea");
    steps(3);
    EXPECT_EQ(area.showers, 1);
    letOthersSee();
    // Player 1 sees the drops although its own shower counter stays 0: they are made by the host
    // and shared.
    EXPECT_EQ(world(1).findAll<Rain>().size(), 4u);
    steps(60);
    EXPECT_EQ(world(0).findAll<Rain>().size(), 0u);
    EXPECT_EQ(world(1).findAll<Rain>().size(), 0u);
    EXPECT_EQ(world(1).find("RainArea")->getComponent<RainControl>()->showers, 0)
        << "only the host drops rain";
}

TEST_F(FireLab, LaserBeamsStopAtTheFirstObstacle) {
    begin(1, "{}", "FireLab");
    steps(2);
    struct Case {
        const char* name;
        std::vector<Vec2> points;
    } cases[] = {{"LaserHalf", {{0, 2}, {0, 0}}}, {"LaserFull", {{0, -5}, {0, 5}}}};
    for (const Case& c : cases) {
        auto* beam = world(0).find(c.name)->getComponent<jiguang>();
        const auto& got = beam->Colli->points();
        ASSERT_EQ(got.size(), c.points.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.points[i].x, 1e-3) << c.name << " " << i;
            EXPECT_NEAR(got[i].y, c.points[i].y, 1e-3) << c.name << " " << i;
        }
    }
}

}  // namespace
}  // namespace hh::test
