#include "SimFixture.h"

namespace hh::test {
namespace {

class Walking : public SimFixture {};

TEST_F(Walking, ReleasingTheDirectionOnTheGroundStopsAtOnceUnlessInWindOrHit) {
    struct Case {
        const char* name;
        bool wind, hit, slides;
    };
    const Case cases[] = {
        {"plain", false, false, false},
        {"wind", true, false, true},
        {"hit", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin();
        PlayerController& pc = own();
        call("left");
        steps(10);
        EXPECT_LT(velocity(pc).x, -5);
        pc.InWind = c.wind;
        pc.beHammered = c.hit;
        call("none");
        steps(1);
        if (c.slides)
            EXPECT_LT(velocity(pc).x, -1);
        else
            EXPECT_EQ(velocity(pc).x, 0);
    }
}

TEST_F(Walking, AFlungCharacterKeepsSpeedAboveSixUntilItDrops) {
    begin();
    PlayerController& pc = own();
    body(pc).setPosition({0, 12});
    steps(2);  // the ground check of a step sees where the last step left the body
    body(pc).setVelocity({12, 0});
    call("right");
    steps(5);
    EXPECT_NEAR(velocity(pc).x, 12, 1e-3);  // in the air nothing slows it
    body(pc).setVelocity({5.5f, velocity(pc).y});
    steps(1);
    EXPECT_NEAR(velocity(pc).x, 6, 1e-3);  // back under the limit: control takes over

    // On the ground, while still marked as hit, the held direction leaves the speed alone...
    ASSERT_TRUE(stepUntilGrounded(pc));
    pc.beHammered = true;
    body(pc).setVelocity({12, 0});
    steps(1);
    EXPECT_GT(velocity(pc).x, 6);
    // ...and once the hit wears off it sets it at once.
    pc.beHammered = false;
    steps(1);
    EXPECT_NEAR(velocity(pc).x, 6, 0.5);
}

TEST_F(Walking, DrownedOrFrozenCharactersStopSlidingOnTheGroundOnly) {
    for (Player_Status status : {Player_Status::Dizz, Player_Status::Ice}) {
        SCOPED_TRACE(static_cast<int>(status));
        begin();
        PlayerController& pc = own();
        pc.My_Character = status;
        body(pc).setVelocity({5, 0});
        steps(1);
        EXPECT_EQ(velocity(pc).x, 0);

        body(pc).setPosition({0, 12});
        steps(2);
        body(pc).setVelocity({5, 0});
        steps(2);
        EXPECT_NEAR(velocity(pc).x, 5, 1e-3);
    }
}

TEST_F(Walking, FacingFollowsTheCommandExceptWhileShocked) {
    begin();
    PlayerController& pc = own();
    pc.My_Character = Player_Status::Elec;
    call("left");
    steps(2);
    EXPECT_FALSE(pc.FaceDirection);
    EXPECT_GT(pc.transform().localScale().x, 0);
    pc.My_Character = Player_Status::Alive;
    steps(1);
    EXPECT_TRUE(pc.FaceDirection);
    EXPECT_FLOAT_EQ(pc.transform().localScale().x, -pc.originalx);
}

TEST_F(Walking, OnlyTheActiveCharacterAndOnlyAMovableOneTakesTheControls) {
    begin();
    PlayerController& pc = own();
    pc.Moveable = false;
    call("left");
    EXPECT_EQ(pc.myspeedx, 0);
    pc.Moveable = true;
    pc.My_Character = Player_Status::Dizz;
    call("up");
    call("Jump");
    EXPECT_EQ(pc.myspeedy, 0);
    EXPECT_FALSE(pc.jumpPressed);
    call("left");  // walking is not refused while drowned; the step does not walk then
    EXPECT_EQ(pc.myspeedx, -6);
}

}  // namespace
}  // namespace hh::test
