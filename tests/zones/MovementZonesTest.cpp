// Wind, fans and mushrooms, gravity and jump zones, slow motion, and the rule that only the
// owner's client reacts to zones.
#include "ZoneLevelFixture.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TextMesh.h"

namespace hh::test {
namespace {

class WindZones : public ZoneLevel {
  protected:
    void SetUp() override { begin(1, "{}", "ZonesWind"); }
};

TEST_F(WindZones, EachFanPushesWithItsOwnSpeedAndOnlyItsExactTagCounts) {
    struct Case {
        const char* zone;
        float push;
    };
    // All these names begin alike, so matching by prefix would give Fengche_Slow the 3 of Fengche
    // instead of its own 1. The reversed fans push to the left.
    const Case cases[] = {{"Fengche", 3},
                          {"Fengche_Slow", 1},
                          {"Fengche_Fast", 7},
                          {"FengcheReverse", -3},
                          {"Fengche_Slow_Reverse", -1},
                          {"Fengche_Fast_Reverse", -7},
                          {"Fengche_VeryFast_Reverse", -12}};
    PlayerController& pc = own();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        enter(pc, c.zone);
        EXPECT_TRUE(pc.InWind);
        // The teleport in enter zeroes the velocity, so after one step x holds the fan's push and
        // nothing else.
        EXPECT_FLOAT_EQ(velocity(pc).x, c.push);
        steps(1);  // still inside: pushed again
        // The push sets the speed and does not add to it: a second step of Fengche still gives 3,
        // not 6.
        EXPECT_FLOAT_EQ(velocity(pc).x, c.push);
        leaveZones(pc);
        EXPECT_FALSE(pc.InWind);
    }
}

TEST_F(WindZones, WindBlowsAlongItsZonesRightAxisAndAddsTheWalkOnlyWhileWell) {
    PlayerController& pc = own();
    call("right");
    enter(pc, "Wind");
    // The wind's 7 along its right axis plus the walking speed of 6.
    EXPECT_NEAR(velocity(pc).x, 7 + 6, 1e-4);
    leaveZones(pc);
    pc.My_Character = Player_Status::Dizz;
    enter(pc, "Wind");
    // The button is still held, but a dizzy character adds no walk, so 7 is all that remains.
    EXPECT_NEAR(velocity(pc).x, 7, 1e-4);
    pc.My_Character = Player_Status::Alive;
    // The walk is released so that sideways speed cannot hide an error in the direction of WindUp.
    call("none");
    enter(pc, "WindUp");
    EXPECT_NEAR(velocity(pc).x, 0, 1e-4);
    EXPECT_GT(velocity(pc).y, 6);
}

TEST_F(WindZones, AMushroomPushesOncePerVisitButTheUpwardOneEveryTime) {
    PlayerController& pc = own();
    enter(pc, "MushroomRight");
    EXPECT_FLOAT_EQ(velocity(pc).x, 30);
    EXPECT_TRUE(pc.MushroomEnter);
    EXPECT_TRUE(pc.MushPushed);
    // A second mushroom comes over the character before it left the first: no push.
    body(pc).setVelocity({});
    // The mushroom is moved and not the character, so contact with the first one is not broken.
    // With the velocity cleared just before, a second push would show as a nonzero x.
    zone("MushroomLeft").transform().setPosition(zone("MushroomRight").transform().position());
    steps(1);
    EXPECT_FLOAT_EQ(velocity(pc).x, 0);
    leaveZones(pc);
    EXPECT_FALSE(pc.MushPushed);
    EXPECT_FALSE(pc.MushroomEnter);
    // Two visits in a row must both give the full 30.
    for (int i = 0; i < 2; ++i) {
        enter(pc, "MushroomUp");
        EXPECT_FLOAT_EQ(velocity(pc).y, 30);
        leaveZones(pc);
    }
}

TEST_F(WindZones, TheBicycleCarriesOnlyASeatedRider) {
    PlayerController& pc = own();
    GameObject& bike = zone("Bicycle");
    // The bicycle rolls on during the steps. Each enter reads the position of the part at that
    // moment, so it still lands on it.
    bike.getComponent<Rigidbody2D>()->setVelocity({2, 0});
    enter(pc, "Bicycle/Frame");
    EXPECT_FALSE(pc.InWind);
    enter(pc, "Bicycle/Seat");
    EXPECT_TRUE(pc.speeduponvehicle);
    enter(pc, "Bicycle/Frame");
    EXPECT_TRUE(pc.InWind);
    // The rider gets 0.8 of the bicycle's speed: 0.8 × 2 = 1.6.
    EXPECT_NEAR(velocity(pc).x, 0.8f * 2, 1e-3);
}

class GravityZones : public ZoneLevel {
  protected:
    void SetUp() override { begin(2, "{}", "ZonesGravity"); }
};

TEST_F(GravityZones, AGravityZoneTurnsTheCharacterAndItsLabelUpsideDownUntilLeft) {
    PlayerController& pc = own();
    float y = pc.transform().localScale().y;
    enter(pc, "Gravity");
    EXPECT_TRUE(pc.fanzhongli);
    EXPECT_FLOAT_EQ(pc.transform().localScale().y, -y);
    EXPECT_LT(pc.NickName->gameObject().transform().localScale().y, 0);
    leaveZones(pc);
    EXPECT_FALSE(pc.fanzhongli);
    EXPECT_FLOAT_EQ(pc.transform().localScale().y, y);
}

TEST_F(GravityZones, JumpZonesSetTheirCountAndLeavingClearsIt) {
    struct Case {
        const char* zone;
        int count;
    };
    PlayerController& pc = own();
    // InfiniteJump means here that a zone dictates the count, not that jumps are unlimited. It has
    // to be true for NoJump as well, whose count of 0 looks just like no zone at all.
    for (Case c : {Case{"InfiniteJump", 99999}, Case{"NoJump", 0}}) {
        SCOPED_TRACE(c.zone);
        enter(pc, c.zone);
        EXPECT_TRUE(pc.InfiniteJump);
        EXPECT_EQ(pc.Region_Jumpcount, c.count);
        leaveZones(pc);
        EXPECT_FALSE(pc.InfiniteJump);
        EXPECT_EQ(pc.Region_Jumpcount, 0);
        EXPECT_EQ(pc.jumpCount, 0);
        EXPECT_FALSE(pc.OfferJump);
    }
}

TEST_F(GravityZones, AreaFlagsHoldExactlyWhileInside) {
    PlayerController& pc = own();
    enter(pc, "LongRope");
    EXPECT_TRUE(pc.FrequencyChange);
    // Enters the second area straight from the first, so the rope flag must fall on leaving even
    // though another zone takes over in the same step.
    enter(pc, "BombArea");
    EXPECT_FALSE(pc.FrequencyChange);
    EXPECT_TRUE(pc.Zhadanqu);
    leaveZones(pc);
    EXPECT_FALSE(pc.Zhadanqu);
}

TEST_F(GravityZones, SlowMotionSlowsTheOwnersWorldOnlyAndLeavingRestoresIt) {
    PlayerController& pc = own();
    enter(pc, "SlowMotion");
    EXPECT_FLOAT_EQ(world(0).time().fixedDeltaTime(), 0.005f);
    EXPECT_FLOAT_EQ(world(0).time().timeScale(), 0.1f);
    EXPECT_TRUE(pc.Zidan_Time);
    EXPECT_TRUE(board(0).ZiDanTime);
    EXPECT_TRUE(board(0).bullet_background->activeSelf());

    // The other player's copy arrives in the zone too, but only loses its gravity there.
    PlayerController* seen = remote(1, 0);
    // The copy moves only as the owner's stream brings it over, hence the long limit.
    ASSERT_GT(stepsUntil([&] { return body(*seen).gravityScale() == 0; }, 300), 0);
    // 0.02 and 1 are the normal values, so player 1's time has not changed.
    EXPECT_FLOAT_EQ(world(1).time().fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(world(1).time().timeScale(), 1);

    // Frames are slow now: the step that notices the exit comes every few frames.
    place(pc, {-5, 0.6f});
    // At a time scale of 0.1 a frame of 0.02 s adds only 0.002 s of game time, and a physics step
    // needs 0.005 s. One therefore comes every two or three frames, and ten frames are enough to
    // notice the exit.
    ASSERT_GT(stepsUntil([&] { return !pc.Zidan_Time; }, 10), 0);
    EXPECT_FLOAT_EQ(world(0).time().fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(world(0).time().timeScale(), 1);
    EXPECT_FALSE(pc.Zidan_Time);
    EXPECT_FALSE(board(0).ZiDanTime);
    EXPECT_FALSE(board(0).bullet_background->activeSelf());
    // The copy gets its normal gravity scale of 4 back once the stream has carried it out of the
    // zone.
    ASSERT_GT(stepsUntil([&] { return body(*seen).gravityScale() == 4; }, 100), 0);
}

TEST_F(GravityZones, OnlyAWellCharacterStartsSlowMotion) {
    PlayerController& pc = own();
    // The status is set before the zone is entered, because it is the arrival that would start the
    // slow motion.
    pc.My_Character = Player_Status::Dizz;
    enter(pc, "SlowMotion");
    EXPECT_FLOAT_EQ(world(0).time().timeScale(), 1);
    EXPECT_FALSE(pc.Zidan_Time);
}

TEST_F(GravityZones, AnotherPlayersCopyLeavesEveryOtherZoneToItsOwner) {
    PlayerController& pc = own(0);
    enter(pc, "Shuffle");
    steps(1);
    PlayerController* seen = remote(1, 0);
    // The owner was moved and the zone hidden on its client alone.
    EXPECT_FALSE(zone("Shuffle", 0).activeSelf());
    EXPECT_TRUE(zone("Shuffle", 1).activeSelf());
    place(pc, zone("Gravity").transform().position().xy());
    ASSERT_GT(stepsUntil([&] { return pc.fanzhongli; }, 5), 0);
    letOthersSee();
    steps(20);
    // The copy has had time to reach the zone as well, so the false flag shows that it ignored the
    // zone and was not just late.
    EXPECT_FALSE(seen->fanzhongli);
    // It shows the owner upside down because the owner's body says so, not by flipping itself.
    EXPECT_FLOAT_EQ(seen->transform().localScale().y, pc.transform().localScale().y);
    EXPECT_LT(seen->transform().localScale().y, 0);
}

}  // namespace
}  // namespace hh::test
