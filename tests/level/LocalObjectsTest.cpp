/*
 * Runs single-player checks in ObjectsLab on objects that act on characters or on themselves:
 * teleport points, a point that follows its target, and crates floating in water. Each test notes
 * a reference position, lets the level run and compares.
 */
#include <gtest/gtest.h>

#include "LevelLabFixture.h"
#include "level/objects/FloatingOBJ.h"

namespace hh::test {
namespace {

class LocalObjects : public LevelLab {};

TEST_F(LocalObjects, TeleportPointsSendCharactersToTheirTargets) {
    begin(1, "{}", "ObjectsLab");
    Vec2 target = world(0).find("TeleportTarget")->transform().position().xy();
    // The rows cross two points with main body and clone. The only pair that must stay put is the
    // clone at TeleportMainOnly.
    struct Case {
        const char* point;
        bool clone;
        bool sent;
    } cases[] = {{"Teleport", false, true},
                 {"Teleport", true, true},
                 {"TeleportMainOnly", false, true},
                 {"TeleportMainOnly", true, false}};
    // The clone has to be out before the rows that use it.
    call("Dakaifenshen");
    steps(5);
    for (const Case& c : cases) {
        PlayerController& pc = own(0, !c.clone);
        enter(pc, c.point);
        bool atTarget = (pc.transform().position().xy() - target).magnitude() < 0.6f;
        EXPECT_EQ(atTarget, c.sent) << c.point << (c.clone ? " clone" : " main");
        if (c.sent) {
            EXPECT_TRUE(pc.Sunyi);
            EXPECT_LT(body(pc).velocity().magnitude(), 0.5f);
        }
        // The character leaves and 25 steps pass, so the next row starts with a fresh entry
        // instead of one still under way.
        leaveZones(pc, c.clone ? -3.0f : -5.0f);
        steps(25);
    }
}

TEST_F(LocalObjects, FollowingTeleportPointKeepsToItsTargetsX) {
    begin(1, "{}", "ObjectsLab");
    GameObject* lift = world(0).find("LiftTarget");
    lift->transform().setPosition(Vec2{57, 4});
    steps(2);
    // Only x is compared; the target's height of 4 is not expected to carry over.
    EXPECT_FLOAT_EQ(world(0).find("TeleportFollow")->transform().position().x, 57);
}

TEST_F(LocalObjects, FloatingCratesSettleAtTheSurfaceAndDriftWithTheCurrent) {
    begin(1, "{}", "ObjectsLab");
    auto* still = world(0).find("FloatCrate1")->getComponent<FloatingOBJ>();
    auto* right = world(0).find("FloatCrate2")->getComponent<FloatingOBJ>();
    auto* left = world(0).find("FloatCrate3")->getComponent<FloatingOBJ>();
    // Starting points for the drift checks, which ask for more than 0.3 of travel in opposite
    // directions.
    float x2 = right->My_RB->position().x, x3 = left->My_RB->position().x;
    steps(400);
    EXPECT_TRUE(still->Inwater1);
    EXPECT_NEAR(still->My_RB->position().y, still->WaterLine, 0.8f) << "sank or flew off";
    EXPECT_GT(right->My_RB->position().x, x2 + 0.3f);
    EXPECT_LT(left->My_RB->position().x, x3 - 0.3f);
}

}  // namespace
}  // namespace hh::test
