/*
 * Drives real touches through the input and checks which button, if any, reports them. The tests
 * place buttons by their centres, feed pointer events, run frames, and then read counters filled
 * by the listeners or the pressed state. Pointer events take effect when a frame runs, so a check
 * made before the frame would see the old state.
 */
#include "UiFixture.h"

namespace hh::test {
namespace {

using EventSystemTest = UiFixture;

// The rows build on one another: each change first undoes the one before it and then applies its
// own, so exactly one thing blocks the click at a time. Reordering or removing a row leaves an
// earlier block in place and breaks the rows after it.
TEST_F(EventSystemTest, OnlyAShownButtonGetsTheClick) {
    int clicks = 0;
    Button& b = button("Start", {500, 500});
    b.onClick.addListener([&] { ++clicks; });
    struct Case {
        const char* what;
        std::function<void()> change;
        int expected;
    };
    GameObject& group = world.createObject("Group", &canvas->transform());
    const std::vector<Case> cases = {
        {"shown", [] {}, 1},
        {"object inactive", [&] { b.gameObject().setActive(false); }, 0},
        {"parent inactive",
         [&] {
             b.gameObject().setActive(true);
             b.gameObject().transform().setParent(&group.transform(), false);
             group.setActive(false);
         },
         0},
        {"image disabled",
         [&] {
             group.setActive(true);
             b.gameObject().getComponent<UiImage>()->setEnabled(false);
         },
         0},
        {"canvas inactive",
         [&] {
             b.gameObject().getComponent<UiImage>()->setEnabled(true);
             canvas->setActive(false);
         },
         0},
        {"not interactable",
         [&] {
             canvas->setActive(true);
             b.setInteractable(false);
         },
         0},
        {"shown again", [&] { b.setInteractable(true); }, 1},
    };
    for (const Case& c : cases) {
        c.change();
        // Cleared for each row, so the count is that of this tap alone.
        clicks = 0;
        tap({500, 500});
        EXPECT_EQ(clicks, c.expected) << c.what;
    }
}

TEST_F(EventSystemTest, TopmostCatchesTheTouchAndAMissDoesNot) {
    int under = 0, over = 0;
    button("Under", {500, 500}).onClick.addListener([&] { ++under; });
    button("Over", {520, 500}).onClick.addListener([&] { ++over; });  // later sibling: on top
    // With the default size of 200 × 100, Under spans x 400 to 600 and Over 420 to 620, so 510
    // lies in both and the order of siblings decides.
    tap({510, 500});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    tap({1500, 900});
    EXPECT_EQ(over + under, 1);
    EXPECT_FALSE(events.isPointerOverUI(Vec2{1500, 900}));
    // This point is near the left edge of both buttons, and well inside Under, which starts at x =
    // 400.
    EXPECT_TRUE(events.isPointerOverUI(Vec2{420, 470}));
}

TEST_F(EventSystemTest, ReleasingOffTheButtonIsNoClick) {
    int clicks = 0, downs = 0, ups = 0;
    Button& b = button("B", {300, 300});
    b.onClick.addListener([&] { ++clicks; });
    b.onPointerDown.addListener([&](int) { ++downs; });
    b.onPointerUp.addListener([&](int) { ++ups; });
    input.pointerDown(1, {300, 300});
    frame();
    // The move and the release arrive in the same frame, far from the button that took the press.
    // That button still gets its pointer-up, so a hold can end, but no click.
    input.pointerMove(1, {900, 900});
    input.pointerUp(1, {900, 900});
    frame();
    // One more frame, so that a click reported late would be counted too.
    frame();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, HoldButtonsFollowEachFingerWhileAnotherAims) {
    Button& hammer = button("Hammer_Button", {1700, 150});
    Button& left = button("Left_Button", {150, 150});
    input.pointerDown(10, {1700, 150});  // hold the hammer
    frame();
    // Sources 10, 11 and 12 are the backend's numbers. The finger ids asked for below are small
    // ones given in order of touching, so source 10 is finger 0 and source 11 is finger 1.
    input.pointerDown(11, {1000, 600});  // a second finger aims in the world
    input.pointerDown(12, {150, 150});   // a third walks
    frame();
    EXPECT_TRUE(hammer.isPressed());
    EXPECT_TRUE(left.isPressed());
    EXPECT_FALSE(events.isPointerOverUI(1));  // the aiming finger (finger id 1)
    EXPECT_TRUE(events.isPointerOverUI(0));   // the hammer finger
    input.pointerUp(10, {1700, 150});
    frame();
    EXPECT_FALSE(hammer.isPressed());
    EXPECT_TRUE(left.isPressed());
    left.gameObject().setActive(false);  // hidden while held: let go
    // No frame runs in between: hiding the button must release it at once, without a pointer-up.
    EXPECT_FALSE(left.isPressed());
}

}  // namespace
}  // namespace hh::test
