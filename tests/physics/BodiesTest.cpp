/*
 * Steps small scenes of boxes, lines and polygons and checks where the bodies end up. The tests
 * change a Transform or a Rigidbody2D, advance the world with step, then read the outcome from
 * transforms, velocities or overlapPoint queries. Data flows both ways: the simulation writes
 * poses into transforms, and transform writes reach the simulation before the next step or query.
 * Expected distances rest on 0.02 s a step, so step(50) is one second.
 */
#include "PhysicsTestKit.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace hh::physics_test {
namespace {

class Bodies : public PhysicsTest {
  protected:
    Bodies() { physics().setGravity({0, -9.81f}); }
    Rigidbody2D& rb(GameObject& o) { return *o.getComponent<Rigidbody2D>(); }
};

TEST_F(Bodies, SwitchingBodyTypes) {
    GameObject& o = body("Hero", {0, 10}, {0.5f, 0.5f});
    Rigidbody2D& b = rb(o);
    // Ten steps are 0.2 s, enough for a downward speed of about 9.81 × 0.2 = 1.96.
    step(10);
    EXPECT_LT(b.velocity().y, -1);
    float y = o.transform().position().y;
    EXPECT_LT(y, 10);

    b.setBodyType(BodyType::Static);  // death: it stops where it is
    // The switch to Static clears the velocity at once, with no step between.
    EXPECT_EQ(b.velocity().y, 0);
    step(10);
    EXPECT_EQ(o.transform().position().y, y);

    b.setBodyType(BodyType::Kinematic);  // moves by its velocity, not by gravity
    b.setVelocity({1, 0});
    step(50);
    EXPECT_NEAR(o.transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(o.transform().position().y, y, 1e-5f);
    EXPECT_TRUE(b.isKinematic());

    b.setBodyType(BodyType::Dynamic);  // falls again, with its mass of 1
    // The sideways velocity of the kinematic phase is cleared, so the impulse alone sets the
    // speed: 10 / mass 1 = 10. It shows before any step.
    b.setVelocity({0, 0});
    b.addForce({0, 10}, ForceMode2D::Impulse);
    EXPECT_NEAR(b.velocity().y, 10, 1e-4f);
    step(10);
    // Gravity takes 9.81 × 0.2 = 1.96 off the speed in ten steps. The bound uses 0.19 s to leave a
    // little room.
    EXPECT_LT(b.velocity().y, 10 - 9.81f * 0.19f);
}

TEST_F(Bodies, GravityScaleSignAndSizeSetTheFall) {
    struct Case {
        float scale;
        float expectedDy;  // after 1 s: g * scale / 2 (semi-implicit Euler runs a little ahead)
    };
    for (Case c : {Case{1, -4.905f}, Case{4, -19.62f}, Case{-4, 19.62f}, Case{0, 0}}) {
        GameObject& o = body("Hero", {0, 0}, {0.5f, 0.5f});
        rb(o).setGravityScale(c.scale);
        step(50);
        // Adding gravity to the velocity before moving gives 9.81 × 0.02² × (50 × 51 / 2) = 5.003
        // instead of 4.905, which is 2 % too far and within the 3 % allowed. The added 1e-4 keeps
        // a tolerance for scale 0, where the expected fall is zero.
        EXPECT_NEAR(o.transform().position().y, c.expectedDy,
                    std::fabs(c.expectedDy) * 0.03f + 1e-4f)
            << "scale " << c.scale;
        // The next case starts at the same origin, so this hero is removed first and a step runs
        // before the new one is made.
        o.destroy();
        step();
    }
}

TEST_F(Bodies, MassIsExplicitAndIgnoresColliderSize) {
    physics().setGravity({0, 0});
    GameObject& small = body("Small", {0, 0}, {0.2f, 0.2f});
    GameObject& big = body("Big", {10, 0}, {4, 4});
    rb(big).setMass(2);
    step();
    rb(small).addForce({6, 0}, ForceMode2D::Impulse);
    rb(big).addForce({6, 0}, ForceMode2D::Impulse);
    // Speed is impulse over mass: 6 / 1 = 6 for the small box and 6 / 2 = 3 for the big one. The
    // box areas, 0.04 and 16, play no part.
    EXPECT_NEAR(rb(small).velocity().x, 6, 1e-4f);
    EXPECT_NEAR(rb(big).velocity().x, 3, 1e-4f);
    EXPECT_EQ(rb(small).mass(), 1);
}

TEST_F(Bodies, TransformWritesTeleportAndKeepVelocity) {
    physics().setGravity({0, 0});
    GameObject& o = body("Hero", {0, 0}, {0.5f, 0.5f});
    rb(o).setVelocity({1, 0});
    step();
    o.transform().setPosition(Vec2{20, 5});
    EXPECT_EQ(physics().overlapPoint({20, 5}), o.getComponent<Collider2D>());  // queries sync
    step();
    // The step goes on from the teleport target at the old speed: 20 + 1 × 0.02 = 20.02.
    EXPECT_NEAR(o.transform().position().x, 20.02f, 1e-4f);
    EXPECT_NEAR(o.transform().position().y, 5, 1e-5f);
    EXPECT_NEAR(rb(o).velocity().x, 1, 1e-5f);

    // Unlike a simulated move, this write reaches the transform at once, without a step.
    rb(o).setPosition({-3, 0});
    EXPECT_EQ(o.transform().position().x, -3);
    EXPECT_EQ(rb(o).position().x, -3);
}

TEST_F(Bodies, ABodyMovedWhileInactiveComesBackWhereItsTransformIs) {
    physics().setGravity({0, 0});
    GameObject& ghost = body("Ghost", {0, 0}, {0.5f, 0.5f});
    step();
    ghost.setActive(false);
    EXPECT_EQ(physics().overlapPoint({0, 0}), nullptr);
    ghost.transform().setPosition(Vec2{7, 7});
    // Stepping while the ghost is inactive must not put it back at its old place.
    step();
    ghost.setActive(true);
    // Activation alone brings the body to its transform; this is read before the next step. The
    // exact comparison after that step shows that no stale position is written back.
    EXPECT_EQ(rb(ghost).position().x, 7);
    EXPECT_EQ(physics().overlapPoint({7, 7}), ghost.getComponent<Collider2D>());
    step();
    EXPECT_EQ(ghost.transform().position().x, 7);
}

TEST_F(Bodies, KinematicBodiesFollowTheirParents) {
    GameObject& platform = world.createObject("MovingPart");
    GameObject& anchor = body("Archorpoint", {1, 0}, {0.2f, 0.2f}, true, BodyType::Kinematic);
    anchor.transform().setParent(&platform.transform(), /*keepWorldPose=*/false);
    anchor.transform().setLocalPosition({1, 0, 0});
    for (int i = 1; i <= 5; ++i) {
        // The platform moves and turns, so the anchor has to follow the whole pose. At i = 1 the
        // platform is at (1, 2), turned by 90 degrees, and the local offset (1, 0) becomes (0, 1),
        // which puts the anchor at (1, 3).
        platform.transform().setPosition(Vec2{float(i), 2.0f * i});
        platform.transform().setLocalEulerZ(90.0f * i);
        step();
        Vec2 expected = anchor.transform().position().xy();
        EXPECT_NEAR(rb(anchor).position().x, expected.x, 1e-4f);
        EXPECT_NEAR(rb(anchor).position().y, expected.y, 1e-4f);
    }
}

TEST_F(Bodies, BodiesCarriedByAMovingBodyFollowIt) {
    physics().setGravity({0, 0});
    GameObject& carrier = body("Carrier", {0, 0}, {1, 1});
    GameObject& rider = body("Rider", {0, 2}, {0.2f, 0.2f}, true, BodyType::Kinematic);
    rider.transform().setParent(&carrier.transform());
    rb(carrier).setVelocity({2, 0});
    step(25);  // 1 m
    EXPECT_NEAR(carrier.transform().position().x, 1, 1e-3f);
    step();  // the rider is placed before the next step
    // The rider is placed from where the carrier stood before this step, so it trails by one step
    // of travel: 2 × 0.02 = 0.04. The carrier is at 1.04 and the rider at 1.00.
    EXPECT_NEAR(rb(rider).position().x, carrier.transform().position().x - 0.04f, 1e-3f);
}

// What the simulation must look at before a step follows what moved: an object outside it costs
// nothing, a moved parent costs its colliders, bodies moved by the simulation cost nothing.
TEST_F(Bodies, TheSyncLooksOnlyAtCollidersBelowWhatMoved) {
    physics().setGravity({0, 0});
    GameObject& map = world.createObject("Map");
    for (int i = 0; i < 20; ++i) box("Tile", {i * 2.0f, -5}, {1, 1}, false, &map.transform());
    GameObject& hero = body("Hero", {0, 0}, {0.5f, 0.5f});
    rb(hero).setVelocity({1, 0});
    GameObject& camera = world.createObject("Main Camera");
    step();
    // The first step takes in the new colliders, so counting starts after it.
    const uint64_t settled = physics().collidersExamined();
    for (int i = 0; i < 10; ++i) {
        camera.transform().setPosition(Vec2{i * 0.1f, 0});
        step();
    }
    EXPECT_EQ(physics().collidersExamined(), settled);
    // The hero must really have moved, or the unchanged counter would prove nothing: 11 steps at 1
    // m/s make 0.22.
    EXPECT_GT(hero.transform().position().x, 0.2f);

    map.transform().setPosition(Vec2{0, -1});
    step();
    // Moving the map costs one look at each of its 20 tiles. The tile at x = 2 now covers y from
    // -6.5 to -5.5, so (2, -6) hits it and (2, -5) misses.
    EXPECT_EQ(physics().collidersExamined(), settled + 20);
    EXPECT_NE(physics().overlapPoint({2, -6}), nullptr);
    EXPECT_EQ(physics().overlapPoint({2, -5}), nullptr);
}

// Moves of objects with no physics below them are not looked at; an object gets physics below it
// when a collider is added under it or moved under it, and loses it when the collider leaves.
TEST_F(Bodies, CollidersFollowParentsTheyJoinAndNotTheOnesTheyLeave) {
    GameObject& holder = world.createObject("Holder");
    GameObject& other = world.createObject("Other");
    step();
    const uint64_t idle = physics().collidersExamined();
    holder.transform().setPosition(Vec2{1, 0});
    step();
    EXPECT_EQ(physics().collidersExamined(), idle) << "nothing below it yet";

    // A collider made under it follows it.
    GameObject& made = world.createObject("Made", &holder.transform());
    made.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
    step();
    // No step follows this move: the queries below bring the collider along themselves.
    holder.transform().setPosition(Vec2{3, 0});
    EXPECT_NE(physics().overlapPoint({3, 0}), nullptr);
    EXPECT_EQ(physics().overlapPoint({1, 0}), nullptr);

    // A collider moved under another object follows that one, not the one it left.
    GameObject& tile = box("Tile", {0, 5}, {0.5f, 0.5f}, false);
    step();
    tile.transform().setParent(&other.transform());
    // The tile kept its world place (0, 5) when it joined Other, so raising Other by 2 puts it at
    // (0, 7).
    other.transform().setPosition(Vec2{0, 2});
    EXPECT_NE(physics().overlapPoint({0, 7}), nullptr);
    // The collider leaves Holder at (3, 0) and keeps that place under Other.
    made.transform().setParent(&other.transform());
    step();
    const uint64_t before = physics().collidersExamined();
    holder.transform().setPosition(Vec2{-4, 0});
    step();
    EXPECT_EQ(physics().collidersExamined(), before) << "the holder has nothing below it any more";
    EXPECT_NE(physics().overlapPoint({3, 0}), nullptr) << "the made collider stayed";
    // Other drops from y = 2 to -2, which takes both colliders four down: the tile from (0, 7) to
    // (0, 3), the made one from (3, 0) to (3, -4).
    other.transform().setPosition(Vec2{0, -2});
    EXPECT_NE(physics().overlapPoint({0, 3}), nullptr);
    EXPECT_NE(physics().overlapPoint({3, -4}), nullptr) << "and goes with Other";
}

TEST_F(Bodies, MirroredScaleMirrorsChildShapes) {
    physics().setGravity({0, 0});
    GameObject& hero = body("Hero", {0, 0}, {0.2f, 0.2f});
    GameObject& aura = world.createObject("Electricity", &hero.transform());
    aura.addComponent<PolygonCollider2D>().setPoints({{1, 0}, {2, 0}, {2, 1}});  // right side
    step();
    EXPECT_NE(physics().overlapPoint({1.8f, 0.3f}), nullptr);
    EXPECT_EQ(physics().overlapPoint({-1.8f, 0.3f}), nullptr);

    // The corners become (-1, 0), (-2, 0), (-2, 1). Mirroring one axis also reverses their
    // winding, and the shape must still be solid to a query made without a step.
    hero.transform().setLocalScale({-1, 1, 1});  // facing left
    EXPECT_EQ(physics().overlapPoint({1.8f, 0.3f}), nullptr);
    EXPECT_NE(physics().overlapPoint({-1.8f, 0.3f}), nullptr);

    // With both axes mirrored the triangle spans x from -2 to -1 and y from -1 to 0, as the bounds
    // below confirm.
    hero.transform().setLocalScale({-1, -1, 1});  // reversed gravity too
    EXPECT_NE(physics().overlapPoint({-1.8f, -0.3f}), nullptr);
    auto bounds = aura.getComponent<Collider2D>()->bounds();
    EXPECT_NEAR(bounds.min().x, -2, 1e-5f);
    EXPECT_NEAR(bounds.max().y, 0, 1e-5f);
}

TEST_F(Bodies, FrozenAxesAndRotation) {
    GameObject& o = body("Hook", {0, 0}, {0.5f, 0.5f});
    // Gravity stays on and a spin is set, so both locks have something to hold back. The free x
    // axis still travels 1 × 0.5 s = 0.5.
    rb(o).setConstraints(kFreezePositionY | kFreezeRotation);
    rb(o).setVelocity({1, 0});
    rb(o).setAngularVelocity(90);
    step(25);
    EXPECT_NEAR(o.transform().position().x, 0.5f, 1e-3f);
    EXPECT_EQ(o.transform().position().y, 0);
    EXPECT_EQ(o.transform().eulerZ(), 0);
}

TEST_F(Bodies, AngularVelocityIsInDegreesPerSecond) {
    physics().setGravity({0, 0});
    GameObject& o = body("Haidan", {0, 0}, {0.5f, 0.5f});
    // Drag would slow the spin, and 50 steps at 90 degrees a second would then fall short of 90
    // degrees.
    rb(o).setAngularDrag(0);
    rb(o).setAngularVelocity(90);
    EXPECT_NEAR(rb(o).angularVelocity(), 90, 1e-3f);
    step(50);
    EXPECT_NEAR(o.transform().eulerZ(), 90, 0.05f);
}

TEST_F(Bodies, CollidersWithoutABodyAreStaticAndMoveWithTheirTransform) {
    GameObject& door = box("Door", {0, 0}, {1, 3}, false);
    GameObject& hero = body("Hero", {0, 3}, {0.5f, 0.5f});
    step(50);
    // The door's top is at 1.5, and half the hero's height of 0.5 goes on top: 1.75.
    EXPECT_NEAR(hero.transform().position().y, 1.75f, 0.02f);  // standing on the door
    door.transform().setPosition(Vec2{5, 0});                  // the door slides away
    // Thirty steps are 0.6 s, in which the hero falls about 1.8, just enough to pass from 1.75 to
    // below zero.
    step(30);
    EXPECT_LT(hero.transform().position().y, 0);
}

TEST_F(Bodies, EdgeCollidersAreTwoSidedLinesThatFollowTheirPoints) {
    GameObject& line = world.createObject("gouziColli");
    auto& edge = line.addComponent<EdgeCollider2D>();
    edge.setPoints({{-3, 0}, {0, 0}, {3, 1}});
    GameObject& hero = body("Hero", {-1, 2}, {0.5f, 0.5f});
    step(50);
    // The hero lands on the flat left part of the line, half its height above y = 0. The rising
    // right part only shows in the bounds, whose top is 1.
    EXPECT_NEAR(hero.transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(edge.bounds().max().y, 1, 1e-5f);
    edge.setPoints({{-3, -2}, {3, -2}});  // the line moved down: the hero falls onto it
    step(50);
    EXPECT_NEAR(hero.transform().position().y, -1.75f, 0.02f);
}

TEST_F(Bodies, PolygonsCollideAsTheirConvexHullUpToEightCorners) {
    physics().setGravity({0, 0});
    GameObject& dent = world.createObject("Dent");
    // At x = 2 the outline itself ends at the notch, y = 1, while the hull reaches up to y = 4.
    // The point (2, 3) lies between the two.
    dent.addComponent<PolygonCollider2D>().setPoints({{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}});
    EXPECT_NE(physics().overlapPoint({2, 3}), nullptr);  // inside the hull, outside the dent

    GameObject& round = world.createObject("Round");
    round.transform().setPosition(Vec2{10, 0});
    std::vector<Vec2> twelve;
    // Twelve corners, about 30 degrees apart, on a circle of radius 1 around (10, 0).
    for (int i = 0; i < 12; ++i) twelve.push_back({std::cos(i * 0.5236f), std::sin(i * 0.5236f)});
    round.addComponent<PolygonCollider2D>().setPoints(twelve);
    // Even the centre is not hit: an outline with too many corners gives no shape at all, just the
    // logged message.
    EXPECT_EQ(physics().overlapPoint({10, 0}), nullptr);
    EXPECT_TRUE(world.log().contains("more than 8 outline points"));
}

}  // namespace
}  // namespace hh::physics_test
