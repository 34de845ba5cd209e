#include "SimFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace hh::test {
namespace {

class Jumping : public SimFixture {};

TEST_F(Jumping, OrdinaryLevelGivesAGroundJumpAndOneAirJumpAtThreeQuarters) {
    begin();
    PlayerController& pc = own();
    ASSERT_TRUE(pc.isGround);
    EXPECT_EQ(pc.jumpCount, 2);

    call("Jump");
    steps(1);
    EXPECT_EQ(pc.jumpCount, 1);
    EXPECT_FALSE(pc.jumpPressed);
    EXPECT_NEAR(velocity(pc).y, 14 - kGravityStep, 1e-3);

    steps(5);
    EXPECT_FALSE(pc.isGround);
    call("Jump");
    steps(1);
    EXPECT_EQ(pc.jumpCount, 0);
    EXPECT_NEAR(velocity(pc).y, 0.75f * 14 - kGravityStep, 1e-3);

    // A third press in the air is refused and the fall goes on.
    call("Jump");
    EXPECT_FALSE(pc.jumpPressed);
    float before = velocity(pc).y;
    steps(1);
    EXPECT_NEAR(velocity(pc).y, before - kGravityStep, 1e-3);
    EXPECT_EQ(pc.jumpCount, 0);
}

TEST_F(Jumping, AHookHoldingAWallMakesTheGroundJumpStrongerAndTheAirJumpFull) {
    for (bool holding : {true, false}) {
        SCOPED_TRACE(holding);
        begin();
        PlayerController& pc = own();
        if (holding) {
            // A wall hold as the hook leaves it: the anchor high above, the rope on it.
            GameObject* anchor = pc.Archorpoint.get();
            ASSERT_NE(anchor, nullptr);
            anchor->transform().setPosition(Vec3{0, 20, 0});
            auto* rope = pc.gameObject().getComponent<SpringJoint2D>();
            rope->setConnectedBody(anchor->getComponent<Rigidbody2D>());
            rope->setDistance(30);
            rope->setEnabled(false);  // no pull, so the jump speed shows unchanged
            pc.Mygouzi_Status = Gouzi_Status::Gouzi_GouzhuQiang;
        }
        call("Jump");
        steps(1);
        ASSERT_EQ(pc.Mygouzi_Status,
                  holding ? Gouzi_Status::Gouzi_GouzhuQiang : Gouzi_Status::None);
        EXPECT_NEAR(velocity(pc).y, (holding ? 1.5f : 1.0f) * 14 - kGravityStep, 1e-3);
        steps(3);
        call("Jump");
        steps(1);
        EXPECT_NEAR(velocity(pc).y, (holding ? 1.0f : 0.75f) * 14 - kGravityStep, 1e-3);
    }
}

TEST_F(Jumping, MultiplayerLevelGivesOneJumpAndOneAirJumpAfterWalkingOffALedge) {
    begin(1, R"({"Multiplayer": true, "FrictionMat": [0.4, 0]})");
    PlayerController& pc = own();
    auto* box = pc.gameObject().getComponent<BoxCollider2D>();
    auto* polygon = pc.gameObject().getComponent<PolygonCollider2D>();
    EXPECT_TRUE(box->enabled());
    EXPECT_FALSE(polygon->enabled());
    EXPECT_EQ(pc.jumpCount, 1);

    call("Jump");
    steps(1);
    EXPECT_EQ(pc.jumpCount, 0);
    call("Jump");
    EXPECT_FALSE(pc.jumpPressed);
    ASSERT_TRUE(stepUntilGrounded(pc));
    steps(1);
    EXPECT_EQ(pc.jumpCount, 1);

    // Onto the ledge (top at y = 3, right edge at x = 30), then walk off its edge.
    body(pc).setPosition({28, 4});
    ASSERT_TRUE(stepUntilGrounded(pc));
    call("right");
    for (int i = 0; i < 100 && pc.isGround; ++i) steps(1);
    ASSERT_FALSE(pc.isGround);
    EXPECT_EQ(pc.jumpCount, 1);
    call("none");
    call("Jump");
    steps(1);
    EXPECT_EQ(pc.jumpCount, 0);
    EXPECT_NEAR(velocity(pc).y, 0.75f * 14 - kGravityStep, 1e-3);
}

TEST_F(Jumping, APendingJumpWithNoJumpsLeftHappensOnTheNextLanding) {
    begin();
    PlayerController& pc = own();
    call("Jump");
    steps(3);
    // A press that found a jump, then lost it before the step (a no-jump zone takes the count).
    call("Jump");
    pc.jumpCount = 0;
    int airSteps = 0;
    while (!pc.isGround && airSteps < 200) {
        EXPECT_LE(velocity(pc).y, 14 - kGravityStep);
        steps(1);
        ++airSteps;
    }
    ASSERT_TRUE(pc.isGround);
    // The landing step refilled the jumps and took the pending one from the ground.
    EXPECT_FALSE(pc.jumpPressed);
    EXPECT_EQ(pc.jumpCount, 1);
    EXPECT_NEAR(velocity(pc).y, 14 - kGravityStep, 1e-3);
}

TEST_F(Jumping, ReversedGravityLooksUpwardsAndNegatesJumps) {
    begin();
    PlayerController& pc = own();
    // What a gravity zone does: reverse the flag and turn the character upside down.
    pc.fanzhongli = true;
    Vec3 s = pc.transform().localScale();
    pc.transform().setLocalScale({s.x, -s.y, s.z});
    steps(1);
    EXPECT_FLOAT_EQ(body(pc).gravityScale(), -4);
    ASSERT_TRUE(stepUntilGrounded(pc, 200));
    EXPECT_GT(pc.transform().position().y, 20);  // standing on the ceiling
    steps(1);
    EXPECT_EQ(pc.jumpCount, 2);

    call("Jump");
    steps(1);
    EXPECT_NEAR(velocity(pc).y, -14 + kGravityStep, 1e-3);
    steps(3);
    call("Jump");
    steps(1);
    EXPECT_NEAR(velocity(pc).y, -0.75f * 14 + kGravityStep, 1e-3);
}

}  // namespace
}  // namespace hh::test
