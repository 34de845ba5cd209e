/*
 * Hangs a hero on a kinematic anchor and checks how spring, fixed and relative joints move it. The
 * fixture places the two bodies 5 apart; a test adds a joint, steps the world and reads the gap, a
 * velocity or the applied stiffness. Joint settings and body changes take effect through a step,
 * which is why nearly every change is followed by one. Disabling a joint or losing its partner
 * idles it without removing the component.
 */
#include <cmath>
#include <numbers>

#include "PhysicsTestKit.h"
#include "platform/physics/FixedJoint2D.h"
#include "platform/physics/RelativeJoint2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace hh::physics_test {
namespace {

class Joints : public PhysicsTest {
  protected:
    Joints() {
        // The anchor is kinematic, so the joint's pull moves the hero alone.
        anchor = &body("Archorpoint", {0, 0}, {0.1f, 0.1f}, true, BodyType::Kinematic);
        hero = &body("Hero", {5, 0}, {0.5f, 0.5f});
    }
    Rigidbody2D& rb(GameObject* o) { return *o->getComponent<Rigidbody2D>(); }
    float gap() const {
        return Vec2::distance(hero->transform().position().xy(),
                              anchor->transform().position().xy());
    }
    SpringJoint2D& spring(float distance, float frequency, float damping) {
        auto& s = hero->addComponent<SpringJoint2D>();
        s.setConnectedBody(&rb(anchor));
        s.setDistance(distance);
        s.setFrequency(frequency);
        s.setDampingRatio(damping);
        return s;
    }
    // A spring of f hertz on mass m needs the stiffness m × (2πf)². For 1 Hz and mass 1 that is
    // about 39.5. The kinematic anchor adds no mass to the sum.
    static float expectedStiffness(float hertz, float mass) {
        float omega = 2 * std::numbers::pi_v<float> * hertz;
        return mass * omega * omega;
    }

    GameObject* anchor;
    GameObject* hero;
};

TEST_F(Joints, SpringPullsTowardsItsAnchorAndSettlesAtItsDistance) {
    spring(1, 1, 0.7f);
    float before = gap();
    step(5);
    EXPECT_LT(gap(), before);
    EXPECT_LT(rb(hero).velocity().x, 0);  // towards the anchor at x = 0
    // Five more seconds let the damped swing die out at the rest length of 1.
    step(250);
    EXPECT_NEAR(gap(), 1, 0.02f);
}

TEST_F(Joints, EasedFrequencyRetunesTheStiffnessEveryStep) {
    SpringJoint2D& s = spring(1, 0.3f, 0);
    step();
    EXPECT_NEAR(s.appliedStiffness(), expectedStiffness(0.3f, 1), 1e-3f);
    float f = 0.3f;
    for (int i = 0; i < 20; ++i) {  // eased by 0.02 per step, as the hook does
        f += 0.02f;
        s.setFrequency(f);
        step();
        // The stiffness must match the new frequency after a single step. ASSERT stops at the
        // first mismatch, since the later ones would only repeat it.
        ASSERT_NEAR(s.appliedStiffness(), expectedStiffness(f, 1), 1e-3f) << "step " << i;
    }
    rb(hero).setMass(3);  // the masses count too
    step();
    // The frequency has reached 0.3 + 20 × 0.02 = 0.7, so the stiffness triples from about 19.3 to
    // 58.0 with the mass.
    EXPECT_NEAR(s.appliedStiffness(), expectedStiffness(f, 3), 1e-2f);
}

TEST_F(Joints, HigherFrequencySwingsFaster) {
    // Undamped, the body passes the rest length after a quarter period: 1/(4f) seconds.
    for (float hertz : {1.0f, 2.0f}) {
        // Both rounds start at rest, 2 beyond the rest length.
        hero->transform().setPosition(Vec2{3, 0});
        rb(hero).setVelocity({0, 0});
        SpringJoint2D& s = spring(1, hertz, 0);
        int steps = 0;
        // The limit of 200 steps ends the loop if the spring never pulls the hero in.
        while (gap() > 1 && steps < 200) {
            step();
            ++steps;
        }
        // The expected times are 0.25 s at 1 Hz and 0.125 s at 2 Hz. Time is counted in whole
        // steps of 0.02 s, so the tolerance is one and a half steps.
        EXPECT_NEAR(steps * 0.02f, 1 / (4 * hertz), 0.03f) << hertz << " Hz";
        // The spring goes before the next round adds its own, or two would pull at once.
        world.destroy(s);
        step();
    }
}

TEST_F(Joints, ZeroFrequencyHoldsTheDistanceRigidly) {
    spring(5, 0, 0);
    // The push is at right angles to the joint, so the hero has to swing around the anchor instead
    // of flying off.
    rb(hero).setVelocity({0, 4});
    step(50);
    EXPECT_NEAR(gap(), 5, 0.02f);
}

TEST_F(Joints, DisabledJointKeepsItsSettingsAndStopsActing) {
    SpringJoint2D& s = spring(1, 2, 0.5f);
    step();
    EXPECT_TRUE(s.isJointActive());
    s.setEnabled(false);
    rb(hero).setVelocity({1, 0});
    step(10);
    EXPECT_FALSE(s.isJointActive());
    EXPECT_NEAR(rb(hero).velocity().x, 1, 1e-4f);  // free flight
    EXPECT_EQ(s.frequency(), 2);
    s.setEnabled(true);
    // Enabling takes effect with this step, and the renewed pull slows the hero, which is moving
    // away.
    step();
    EXPECT_TRUE(s.isJointActive());
    EXPECT_LT(rb(hero).velocity().x, 1);
}

TEST_F(Joints, ASpringBetweenTwoBodiesThatCannotMoveWaitsWithoutBreakingTheWorld) {
    SpringJoint2D& s = spring(1, 1, 0.7f);
    rb(hero).setBodyType(BodyType::Kinematic);  // an idle remote copy hanging on its anchor
    step(10);
    Vec3 p = hero->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // An unchanged position shows that the idle spring pulls nothing, and the finite check above
    // rules out a NaN from two bodies without movable mass.
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(s.appliedStiffness(), 0);  // no Box2D joint while neither body moves
    rb(hero).setBodyType(BodyType::Dynamic);
    step(5);
    // No joint setter was called in between: the change of body type alone brings the spring to
    // life.
    EXPECT_GT(s.appliedStiffness(), 0);
    EXPECT_LT(gap(), 5);
}

TEST_F(Joints, LosingTheConnectedBodyLeavesAnIdleJoint) {
    SpringJoint2D& s = spring(1, 1, 0);
    step();
    ASSERT_TRUE(s.hasConnectedBody());
    anchor->destroy();
    step();
    EXPECT_FALSE(s.hasConnectedBody());
    EXPECT_FALSE(s.isJointActive());
    // With its partner gone the spring must not brake the hero, so the speed stays at 1.
    rb(hero).setVelocity({1, 0});
    step(5);
    EXPECT_NEAR(rb(hero).velocity().x, 1, 1e-4f);

    GameObject& other = body("Post", {5, 3}, {0.2f, 0.2f}, true, BodyType::Kinematic);
    // The same component takes a new partner; no new joint has to be added.
    s.setConnectedBody(other.getComponent<Rigidbody2D>());  // connected again later
    step();
    EXPECT_TRUE(s.isJointActive());
}

TEST_F(Joints, FixedJointCarriesTheBittenBodyAndJoinedBodiesDoNotCollide) {
    // Both boxes are 0.5 wide and their centres are only 0.2 apart, so they would touch if they
    // were not joined.
    GameObject& dog = body("Dog", {5.2f, 0}, {0.5f, 0.5f});  // overlapping the hero
    auto& bite = dog.addComponent<FixedJoint2D>();
    bite.setConnectedBody(&rb(hero));
    step();
    EXPECT_THAT(take(), ::testing::IsEmpty());  // no contact between joined bodies
    rb(&dog).setVelocity({0, 3});
    step(25);
    EXPECT_NEAR(hero->transform().position().y - dog.transform().position().y, 0, 0.02f);
    // Only the dog was pushed. If its 3 m/s is shared by two bodies of mass 1, both rise at about
    // 1.5 m/s and gain 0.75 in half a second.
    EXPECT_GT(hero->transform().position().y, 0.5f);
}

TEST_F(Joints, RelativeJointDrivesTheConnectedBodyToItsOffset) {
    auto& merge = anchor->addComponent<RelativeJoint2D>();
    // With this off, the joint uses the offset set below and not one taken from the hero's start
    // at (5, 0).
    merge.setAutoConfigureOffset(false);
    merge.setLinearOffset({0, 2});
    merge.setConnectedBody(&rb(hero));
    merge.setCorrectionScale(1);
    // The offset counts from the anchor at the origin, so within 2 s the hero has to go from (5,
    // 0) to (0, 2).
    step(100);
    EXPECT_NEAR(hero->transform().position().x, 0, 0.05f);
    EXPECT_NEAR(hero->transform().position().y, 2, 0.05f);
}

}  // namespace
}  // namespace hh::physics_test
