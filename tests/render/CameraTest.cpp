/*
 * Checks the mapping between screen pixels, world units and the quads handed to the renderer,
 * using the 200 × 100 pixel world and camera that RenderFixture builds. The first test moves and
 * zooms that camera, the second deactivates its object, and the third reads corner positions from
 * the draw list.
 */
#include "RenderFixture.h"
#include "platform/render/WorldDrawList.h"

namespace hh::test {
namespace {

using CameraTest = RenderFixture;

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
    camera->transform().setPosition(Vec3{3, -2, -10});
    struct Case {
        Vec2 screen, world;
    };
    // With 10 pixels a unit the view is 20 by 10 units, so pixel (0, 0) is (3 - 10, -2 - 5) = (-7,
    // -7).
    for (const Case& c : {Case{{100, 50}, {3, -2}},  // centre
                          Case{{0, 0}, {-7, -7}},    // bottom-left, origin of touches
                          Case{{200, 100}, {13, 3}}}) {
        Vec3 w = camera->screenToWorldPoint(Vec3{c.screen, 10});
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        EXPECT_NEAR(w.z, 0, 1e-4);  // ten units in front of the camera
        Vec3 s = camera->worldToScreenPoint(Vec3{c.world, 0});
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    }
    camera->setOrthographicSize(10);  // zooming out halves the pixels per unit
    EXPECT_NEAR(camera->screenToWorldPoint(Vec3{0, 0, 0}).x, 3 - 20, 1e-4);
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOne) {
    GameObject& other = world.createObject("Other");
    other.addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), camera);
    // An inactive tagged camera is passed over, so the untagged one is returned.
    camera->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world), other.getComponent<Camera>());
}

TEST_F(CameraTest, DrawListPlacesQuadsAtTheirTransformWithPivotAndMirroring) {
    auto sprite = halves();
    sprite->pivot = {0, 0};  // bottom-left pivot
    auto& r = spriteAt("S", {1, 1}, sprite);
    auto list = buildWorldDrawList(world, world.service<Screen>().size());
    ASSERT_EQ(list.items.size(), 1u);
    auto q = std::get<DrawQuad>(list.items[0]);
    // The pivot stands at world (1, 1), pixel (100 + 10, 50 + 10); the two-unit width then ends at
    // x = 130.
    EXPECT_NEAR(q.corners[0].x, 110, 1e-3);
    EXPECT_NEAR(q.corners[0].y, 60, 1e-3);
    EXPECT_NEAR(q.corners[2].x, 130, 1e-3);
    r.transform().setLocalScale({-1, 1, 1});
    q = std::get<DrawQuad>(buildWorldDrawList(world, {200, 100}).items[0]);
    EXPECT_NEAR(q.corners[2].x, 90, 1e-3);  // extends to the left when mirrored
}

}  // namespace
}  // namespace hh::test
