/*
 * Checks the transform tree: how poses compose and survive reparenting, how objects are found by
 * index, name and path, and how component lookups walk up and down. Expected positions are worked
 * out by hand from simple angles and scales. The last test leaves the tree and pins the tolerances
 * of the vector type and the behaviour of the seeded random numbers.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"

namespace hh::test {
namespace {

class TransformTest : public ::testing::Test {
  protected:
    World world{WorldOptions::temporary()};
};

// Rotation goes through rounded floats, so positions are compared within 1e-4 on each axis.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST_F(TransformTest, ChildPoseComposesWithParent) {
    GameObject& p = world.createObject("p");
    GameObject& c = world.createObject("c", &p.transform());
    p.transform().setLocalPosition({10, 0, 0});
    p.transform().setLocalEulerZ(90);
    p.transform().setLocalScale({2, 2, 1});
    c.transform().setLocalPosition({1, 0, 0});
    // The parent's scale comes first, then rotation, then position: (1, 0) becomes (2, 0), turns
    // to (0, 2) and lands at (10, 2).
    expectNear(c.transform().position(), {10, 2, 0});
    EXPECT_NEAR(c.transform().eulerZ(), 90, 1e-4);
    c.transform().setPosition(Vec3{10, 4, 0});
    // The same steps in reverse: (10, 4) less (10, 0) is (0, 4), turned back it is (4, 0), and
    // halved it is (2, 0).
    expectNear(c.transform().localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, NegativeXScaleMirrorsEverythingBelow) {
    GameObject& body = world.createObject("body");
    GameObject& hand = world.createObject("hand", &body.transform());
    hand.transform().setLocalPosition({0.5f, 0.2f, 0});
    body.transform().setLocalScale({-1, 1, 1});
    expectNear(hand.transform().position(), {-0.5f, 0.2f, 0});
    // A negative determinant marks a mirrored space, which no rotation can produce.
    EXPECT_LT(hand.transform().localToWorld().determinant(), 0);
    EXPECT_EQ(hand.transform().lossyScale().x, -1);
}

TEST_F(TransformTest, EulerReadsInZeroTo360) {
    GameObject& o = world.createObject("o");
    o.transform().setLocalEulerZ(-90);
    // -90 is stored or read as its equivalent 270, so callers that compare angles must not expect
    // negative values.
    EXPECT_FLOAT_EQ(o.transform().localEulerZ(), 270);
    EXPECT_FLOAT_EQ(o.transform().eulerZ(), 270);
}

TEST_F(TransformTest, ReparentKeepsOrResetsWorldPose) {
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b");
    GameObject& item = world.createObject("item");
    a.transform().setLocalPosition({5, 5, 0});
    b.transform().setLocalPosition({-3, 1, 0});
    b.transform().setLocalEulerZ(30);
    item.transform().setLocalPosition({1, 1, 0});
    // By default the world pose is kept, so the local rotation has to cancel the 30 degrees of b.
    item.transform().setParent(&b.transform());
    expectNear(item.transform().position(), {1, 1, 0});
    EXPECT_NEAR(item.transform().eulerZ(), 0, 1e-3);
    Vec3 local = item.transform().localPosition();
    item.transform().setParent(&a.transform(), /*keepWorldPose=*/false);
    expectNear(item.transform().localPosition(), local);
    // a has neither rotation nor scale, so the world position is its own plus the unchanged local
    // one.
    expectNear(item.transform().position(), {5 + local.x, 5 + local.y, 0});
    // Only a and b remain; the item left the list of roots when it got a parent.
    EXPECT_EQ(world.roots().size(), 2u);
}

TEST_F(TransformTest, FindsByIndexNameAndPath) {
    GameObject& root = world.createObject("Canvas");
    GameObject& panel = world.createObject("Panel", &root.transform());
    world.createObject("First", &panel.transform());
    GameObject& open = world.createObject("Open", &panel.transform());
    // Children keep creation order, so First is 0 and Open is 1. An index past the end gives null.
    EXPECT_EQ(panel.transform().child(1), &open.transform());
    EXPECT_EQ(panel.transform().child(2), nullptr);
    // A path searched from a transform starts at its children and leaves out its own name, whereas
    // world.find below starts with the root's name.
    EXPECT_EQ(root.transform().find("Panel/Open"), &open.transform());
    EXPECT_EQ(root.transform().find("Panel/Missing"), nullptr);
    EXPECT_EQ(root.transform().findInDescendants("Open"), &open.transform());
    EXPECT_EQ(world.find("Canvas/Panel/Open"), &open);
    EXPECT_EQ(open.transform().path(), "Canvas/Panel/Open");
}

TEST_F(TransformTest, RefusesCycles) {
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b", &a.transform());
    // b already lies below a, so the request is ignored and a stays a root.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST_F(TransformTest, ComponentLookupsWalkParentsAndChildren) {
    GameObject& top = world.createObject("top");
    GameObject& mid = world.createObject("mid", &top.transform());
    GameObject& leaf = world.createObject("leaf", &mid.transform());
    Recorder& atTop = top.addComponent<Recorder>();
    Recorder& atLeaf = leaf.addComponent<Recorder>();
    // The search starts at the object itself, so leaf finds its own recorder before the one at the
    // top.
    EXPECT_EQ(leaf.getComponentInParent<Recorder>(), &atLeaf);
    EXPECT_EQ(mid.getComponentInParent<Recorder>(), &atTop);
    EXPECT_EQ(mid.getComponentInChildren<Recorder>(), &atLeaf);
    leaf.setActive(false);
    // Inactive objects are skipped unless the caller passes true; findAll below likewise counts
    // only the recorder at the top.
    EXPECT_EQ(mid.getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid.getComponentInChildren<Recorder>(true), &atLeaf);
    EXPECT_EQ(world.findAll<Recorder>().size(), 1u);
}

TEST(VectorMath, ThresholdsMatchTheGame) {
    // Equality is approximate: a difference of 5e-6 passes and one of 2e-5 does not.
    EXPECT_TRUE(Vec2(1, 1) == Vec2(1 + 5e-6f, 1));
    EXPECT_FALSE(Vec2(1, 1) == Vec2(1 + 2e-5f, 1));
    // A vector this short becomes zero instead of being stretched to length 1.
    EXPECT_EQ(Vec2(1e-6f, 0).normalized().x, 0);
    // The allowed step of 5 exceeds the distance of 1, so the result stops at the target.
    EXPECT_EQ(Vec2::moveTowards({0, 0}, {1, 0}, 5), Vec2(1, 0));
    Random a(7), b(7);
    for (int i = 0; i < 50; ++i) {
        int v = a.range(-10000, 10000);
        // Equal seeds give equal sequences, as long as both generators are asked for the same
        // ranges in the same order.
        EXPECT_EQ(v, b.range(-10000, 10000));
        EXPECT_GE(v, -10000);
        EXPECT_LT(v, 10000);
    }
    // The upper end is excluded, so this range is empty, and its lower end comes back.
    EXPECT_EQ(a.range(3, 3), 3);
}

}  // namespace
}  // namespace hh::test
