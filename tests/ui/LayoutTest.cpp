/*
 * Checks where elements land on screen for given anchors, sizes, scales and screen sizes. The
 * tests build panels through the fixture and ask placeUi for a local rectangle and the transform
 * that takes it to screen pixels, so no frame has to run.
 */
#include "UiFixture.h"

namespace hh::test {
namespace {

using LayoutTest = UiFixture;

// The centre of an element on screen.
Vec2 centreOf(GameObject& o, Vec2 screen) {
    auto p = placeUi(o, screen);
    EXPECT_TRUE(p);
    return p->toScreen.apply({p->rect.x + p->rect.width / 2, p->rect.y + p->rect.height / 2});
}

TEST_F(LayoutTest, BottomRightAnchoredButtonScalesWithTheScreenHeight) {
    // The offset is in reference pixels and scales by H/1080. At 1280 × 720 that is 2/3, so x =
    // 1280 - 200 = 1080 and y = 320.
    GameObject& circle = panel("Circle_Button", "bottom-right", {-300, 480}, {300, 300});
    struct Case {
        Vec2 screen, expected;
    };
    // Centre at (W + ax·H/1080, ay·H/1080).
    for (const Case& c : {Case{{1920, 1080}, {1620, 480}}, Case{{1280, 720}, {1080, 320}},
                          Case{{2400, 1080}, {2100, 480}}}) {
        Vec2 got = centreOf(circle, c.screen);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3);
    }
}

TEST_F(LayoutTest, StretchNestingScaleAndOffsets) {
    GameObject& frame = panel("Frame", "center", {0, 0}, {1000, 600});
    // When stretched, the size is added to the parent's: 1000 - 100 = 900 wide and 600 - 100 = 500
    // high.
    GameObject& fill = panel("Fill", "stretch", {0, 0}, {-100, -100}, &frame);
    auto p = placeUi(fill, {1920, 1080});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->rect.width, 900, 1e-3);
    EXPECT_NEAR(p->rect.height, 500, 1e-3);
    frame.transform().setLocalScale({0.5f, 0.5f, 1});  // scales about the frame's pivot
    // Asked again because the earlier placement was worked out before the scale changed.
    p = placeUi(fill, {1920, 1080});
    Vec2 corner = p->toScreen.apply({p->rect.x, p->rect.y});
    // Half of 900 × 500 is 450 × 250 on screen, so the corner is 225 and 125 from the centre.
    EXPECT_NEAR(corner.x, 960 - 225, 1e-3);
    EXPECT_NEAR(corner.y, 540 - 125, 1e-3);

    auto& rt = *fill.getComponent<RectTransform>();
    // The top offset goes from -50 to -295 and must change the height alone.
    rt.setOffsetMax({rt.offsetMax().x, -295});  // "top offset"
    EXPECT_NEAR(rt.offsetMax().y, -295, 1e-4);
    EXPECT_NEAR(rt.offsetMin().y, 50, 1e-4);  // the bottom edge stays
}

}  // namespace
}  // namespace hh::test
