/*
 * Checks the direct queries of the physics world: box and circle casts, rays, and overlap tests.
 * Each test places colliders with the fixture's helpers and asks at once, with no step() in
 * between, so the answers depend on the colliders as they stand now and not on a simulated frame.
 * Expected distances follow from the box edges, with a looser tolerance for shape casts than for
 * rays.
 */
#include "PhysicsTestKit.h"

namespace hh::physics_test {
namespace {

using Queries = PhysicsTest;

TEST_F(Queries, BoxCastGroundCheck) {
    GameObject& ground = box("Ground", {0, -0.5f}, {10, 1}, false);  // top at y = 0
    ground.setLayer(9);
    const LayerMask groundMask = layerBit(9);
    struct Case {
        const char* what;
        float originY;
        bool hit;
        float distance;
    };
    // The cast box is 0.1 high, so its lower edge is 0.05 below originY. From 0.1 the gap to the
    // ground is 0.05; from 0.6 it is 0.55, beyond the reach of 0.2; from 0 or below the box
    // already overlaps the ground and the distance is 0.
    for (Case c : {Case{"feet just above", 0.1f, true, 0.05f}, Case{"in the air", 0.6f, false, 0},
                   Case{"starting inside", 0.0f, true, 0}, Case{"deep inside", -0.4f, true, 0}}) {
        auto hit = physics().boxCast({0, c.originY}, {0.8f, 0.1f}, 0, {0, -1}, 0.2f, groundMask);
        ASSERT_EQ(hit.has_value(), c.hit) << c.what;
        if (!hit) continue;
        EXPECT_EQ(hit->collider, ground.getComponent<Collider2D>()) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 0.015f) << c.what;
        // A cast that starts in overlap has no surface it travelled to, so its normal is left
        // unchecked.
        if (c.distance > 0) {
            EXPECT_NEAR(hit->normal.y, 1, 1e-4f) << c.what;
        }
    }
    // The same cast as the first case, but with every layer except the ground's. Only the mask can
    // make it miss.
    EXPECT_FALSE(physics().boxCast({0, 0.1f}, {0.8f, 0.1f}, 0, {0, -1}, 0.2f, ~groundMask));
}

TEST_F(Queries, BoxCastReportsTheBodyOfAMovingGround) {
    GameObject& platform = body("MoveOBJ", {3, -0.5f}, {2, 1}, false, BodyType::Kinematic);
    auto hit = physics().boxCast({3, 0.2f}, {0.5f, 0.1f}, 0, {0, -1}, 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, platform.getComponent<Rigidbody2D>());
    EXPECT_NEAR(hit->point.y, 0, 0.015f);
    // The centroid is the centre of the cast box at contact, half its height of 0.1 above the
    // platform's top at y = 0.
    EXPECT_NEAR(hit->centroid.y, 0.05f, 0.015f);
}

TEST_F(Queries, RaysHitTriggersAndTheColliderTheyStartIn) {
    GameObject& zone = box("Feng", {0, 0}, {2, 2}, true);
    GameObject& wall = box("Wall", {5, 0}, {1, 4}, false);
    // The ray starts at the zone's centre, so the zone comes first with distance 0 and the origin
    // as its point. The wall's near face is at 5 - 0.5 = 4.5.
    auto inside = physics().raycastAll({0, 0}, {1, 0}, 10);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[0].collider, zone.getComponent<Collider2D>());
    EXPECT_EQ(inside[0].distance, 0);
    EXPECT_EQ(inside[0].point.x, 0);
    EXPECT_EQ(inside[1].collider, wall.getComponent<Collider2D>());
    EXPECT_NEAR(inside[1].distance, 4.5f, 1e-4f);
    EXPECT_NEAR(inside[1].normal.x, -1, 1e-4f);

    // The zone holds the origin, so with this switch off the ray passes over it and reports the
    // wall.
    physics().setQueriesStartInColliders(false);
    EXPECT_EQ(physics().raycast({0, 0}, {1, 0}, 10)->collider, wall.getComponent<Collider2D>());
    physics().setQueriesStartInColliders(true);
    // From x = -3 the ray starts outside the zone, so here only the trigger switch can hide it.
    physics().setQueriesHitTriggers(false);
    EXPECT_EQ(physics().raycast({-3, 0}, {1, 0}, 10)->collider, wall.getComponent<Collider2D>());
    physics().setQueriesHitTriggers(true);
    EXPECT_EQ(physics().raycast({-3, 0}, {1, 0}, 10)->collider, zone.getComponent<Collider2D>());
    EXPECT_FALSE(physics().raycast({-3, 0}, {-1, 0}, 10));
    // The zone's near face is at x = -1, two units from the origin, so a ray of 1.5 falls short.
    EXPECT_FALSE(physics().raycast({-3, 0}, {1, 0}, 1.5f));
}

TEST_F(Queries, OverlapsComeBackInCreationOrder) {
    // Created right to left, so any spatial order would differ from creation order.
    std::vector<Collider2D*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(box("Player" + std::to_string(i), {2.0f - i, 0}, {0.5f, 0.5f}, false)
                           .getComponent<Collider2D>());
    // Puts the third box on a layer of its own, so the masked query below must drop just that one.
    made[2]->gameObject().setLayer(5);
    auto all = physics().overlapBoxAll({-0.5f, 0}, {6, 1}, 0, kAllLayers);
    EXPECT_EQ(all, made);
    auto masked = physics().overlapCircleAll({-0.5f, 0}, 3, ~layerBit(5));
    EXPECT_EQ(masked.size(), 5u);
    EXPECT_EQ(std::find(masked.begin(), masked.end(), made[2]), masked.end());
    // The circle reaches from x = -3.5 to 2.5 and touches all six boxes; the single-result form
    // gives the one created first.
    EXPECT_EQ(physics().overlapCircle({-0.5f, 0}, 3), made[0]);
    EXPECT_EQ(physics().overlapPoint({-3, 0}), made[5]);
    EXPECT_EQ(physics().overlapPoint({-3.5f, 0.5f}), nullptr);
}

TEST_F(Queries, CircleCastsAndTheirZeroLengthForm) {
    GameObject& fire = box("Fire", {0, 3}, {1, 1}, true);
    EXPECT_FALSE(physics().circleCast({0, 0}, 0.5f, {0, 1}, 0));  // a zero-length cast = overlap
    // Here the circle's top is at 2.7, past the fire's lower edge at 2.5. From the origin it
    // reached only 0.5.
    EXPECT_TRUE(physics().circleCast({0, 2.2f}, 0.5f, {0, 1}, 0));
    auto hit = physics().circleCast({0, 0}, 0.5f, {0, 1}, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, fire.getComponent<Collider2D>());
    // The lower edge at 2.5 less the radius of 0.5 leaves 2 units of travel.
    EXPECT_NEAR(hit->distance, 2, 0.015f);
    EXPECT_EQ(physics().circleCastAll({0, 2.2f}, 0.5f, {0, 1}, 0).size(), 1u);
}

TEST_F(Queries, DisabledCollidersAreNotFound) {
    GameObject& brick = box("Brick", {0, 0}, {1, 1}, false);
    EXPECT_NE(physics().overlapPoint({0, 0}), nullptr);
    brick.getComponent<Collider2D>()->setEnabled(false);
    EXPECT_EQ(physics().overlapPoint({0, 0}), nullptr);
    brick.getComponent<Collider2D>()->setEnabled(true);
    EXPECT_NE(physics().overlapPoint({0, 0}), nullptr);  // queries sync pending changes
}

}  // namespace
}  // namespace hh::physics_test
