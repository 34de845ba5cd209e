/*
 * Builds a scene from JSON text and follows its values through the whole chain: into component
 * fields, into a running simulation, out again as dumped text, and into a clone. The balloon's
 * spring ties these together, since it works only if its reference to the post is resolved.
 */
#include "PhysicsTestKit.h"
#include "platform/core/ContentDump.h"
#include "platform/core/JsonContent.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/SpringJoint2D.h"

namespace hh::physics_test {
namespace {

using Content = PhysicsTest;

// The numeric codes are checked by their effect below: bodyType 1 reads back as kinematic, and
// constraints 4 as a frozen rotation.
constexpr const char* kScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5], "components": [
    {"type": "BoxCollider2D", "size": [20, 1]}]},
  {"name": "Post", "position": [0, 5], "components": [
    {"type": "Rigidbody2D", "bodyType": 1},
    {"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true}]},
  {"name": "Balloon", "position": [3, 5], "layer": 8, "components": [
    {"type": "Rigidbody2D", "gravityScale": -1, "mass": 2, "constraints": 4},
    {"type": "CircleCollider2D", "radius": 0.5, "friction": 0.1, "bounciness": 0.5},
    {"type": "SpringJoint2D", "connectedBody": "/Post", "distance": 2, "frequency": 1.5,
     "dampingRatio": 0.3}]}
]})";

TEST_F(Content, ScenesNamePhysicsComponentsAndTheirFields) {
    physics().setGravity({0, -9.81f});
    // The type names must be registered before buildScene meets them in the text.
    registerPhysicsComponents(world.componentTypes());
    std::string error;
    ASSERT_TRUE(buildScene(world, nlohmann::json::parse(kScene), &error)) << error;
    GameObject* balloon = world.find("Balloon");
    ASSERT_NE(balloon, nullptr);
    auto* rb = balloon->getComponent<Rigidbody2D>();
    auto* spring = balloon->getComponent<SpringJoint2D>();
    ASSERT_TRUE(rb && spring);
    EXPECT_EQ(rb->mass(), 2);
    EXPECT_EQ(rb->gravityScale(), -1);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(balloon->getComponent<CircleCollider2D>()->sharedMaterial().bounciness, 0.5f);
    // The path "/Post" has become a pointer to that object's body.
    EXPECT_EQ(spring->connectedBody(), world.find("Post")->getComponent<Rigidbody2D>());
    EXPECT_TRUE(world.find("Post")->getComponent<Rigidbody2D>()->isKinematic());

    step(200);  // it floats up and is held below the post's rest length away
    EXPECT_TRUE(spring->isJointActive());
    float gap = Vec2::distance(balloon->transform().position().xy(), {0, 5});
    // The upward pull of 9.81 stretches a 1.5 Hz spring by 9.81 / (2π × 1.5)² = 0.11, so the
    // balance lies near 2.11. The wide bounds leave room for swinging.
    EXPECT_GT(gap, 1.5f);
    EXPECT_LT(gap, 3.5f);

    // Dumping reads the fields without disturbing anything, and a clone is a working copy.
    std::string dumped = dumpComponentText(*spring);
    EXPECT_NE(dumped.find("\"frequency\":1.5"), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("\"connectedBody\":\"/Post\""), std::string::npos) << dumped;
    GameObject* copy = world.templates().clone(*balloon);
    ASSERT_NE(copy, nullptr);
    step();
    auto* copySpring = copy->getComponent<SpringJoint2D>();
    ASSERT_NE(copySpring, nullptr);
    // The clone's spring acts after one step, so it has a connected body too.
    EXPECT_TRUE(copySpring->isJointActive());
    EXPECT_EQ(copy->getComponent<Rigidbody2D>()->mass(), 2);
}

}  // namespace
}  // namespace hh::physics_test
