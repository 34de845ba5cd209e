// Aiming by touch: the areas that count, cancelling, firing on release, the aim line.
#include "HookFixture.h"

namespace hh::test {
namespace {

// Drives aiming through the input service, as a real finger would, instead of calling the
// character's aim methods directly. Every phase runs one frame, so its effect can be checked on
// the next line. The three helpers share pointer id 7 and so describe one finger: a down must be
// followed by an up before the next down.
class AimTest : public HookFixture {
  protected:
    void SetUp() override { begin(); }
    // One finger's life, one frame per phase.
    void fingerDown(Vec2 at) {
        input().pointerDown(7, at);
        steps(1);
    }
    void fingerMove(Vec2 at) {
        input().pointerMove(7, at);
        steps(1);
    }
    void fingerUp(Vec2 at) {
        input().pointerUp(7, at);
        steps(1);
    }
};

// Covers a miss from press to return: the line is drawn at full reach, the tip goes out, comes
// back, and both joint and line end up off.
TEST_F(AimTest, AimBeyondReachEndsAtFullLengthInWhiteAndTheTipComesBack) {
    PlayerController& pc = own();
    pin(pc, {0, 1});
    Vec2 finger = pc.button_Center + Vec2{100, 0};  // straight right: nothing within reach
    fingerDown(finger);
    ASSERT_TRUE(pc.AimAlready);
    Vec3 start = aimLine(pc).positions()[0];
    Vec3 end = aimLine(pc).positions()[1];
    // The reach is 5 units. The finger was 100 pixels away, so the length comes from the reach and
    // not from the finger's distance.
    EXPECT_NEAR(end.x - start.x, 5, 1e-4);
    EXPECT_NEAR(end.y - start.y, 0, 1e-4);
    EXPECT_EQ(aimLine(pc).color(), kWhite);
    EXPECT_EQ(pc.gouzhudewutitag_ForKuilei, "none");

    fingerUp(finger);
    EXPECT_FALSE(pc.AimAlready);
    EXPECT_EQ(pc.Mygouzi_Status, Gouzi_Status::Gouzi_Shenchu);
    // A miss passes through Shenchu, then Suohui, then None; waiting for each in turn proves that
    // none is skipped.
    ASSERT_TRUE(stepUntil([&] { return pc.Mygouzi_Status == Gouzi_Status::Gouzi_Suohui; }, 10));
    EXPECT_FALSE(spring(pc).enabled());
    ASSERT_TRUE(stepUntil([&] { return pc.Mygouzi_Status == Gouzi_Status::None; }, 10));
    // The line may be hidden a frame after the status changes, so one more step comes before the
    // check.
    steps(1);
    EXPECT_FALSE(hookLine(pc).enabled());
}

// The body stands at y 1 and the ceiling is met at y 5, a distance of 4, which is inside the reach
// of 5.
TEST_F(AimTest, AimAtTheHookCeilingIsGreenAndCatchesIt) {
    PlayerController& pc = own();
    body(pc).setPosition({2, 1});
    steps(1);
    Vec2 finger = pc.button_Center + Vec2{0, 100};
    fingerDown(finger);
    EXPECT_EQ(aimLine(pc).color(), kGreen);
    EXPECT_EQ(pc.gouzhudewutitag_ForKuilei, "Gou");
    EXPECT_NEAR(pc.gouzidian.y, 5, 1e-3);
    fingerUp(finger);
    ASSERT_TRUE(
        stepUntil([&] { return pc.Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuQiang; }, 10));
    EXPECT_TRUE(spring(pc).enabled());
    EXPECT_EQ(spring(pc).connectedBody(), pc.Archorpoint->getComponent<Rigidbody2D>());
    // The joint pulls towards the anchor's body, so the anchor must sit exactly on the point that
    // the aim found.
    EXPECT_EQ(pc.Archorpoint->transform().position(), pc.gouzidian);
}

// Drag mode: the three button areas, as fractions of a 1920 x 1080 screen.
TEST_F(AimTest, AFingerThatStartsOnAButtonNeverAims) {
    // Switches from circle mode to drag mode, where a finger may start anywhere outside the button
    // areas.
    board().CircleGou = false;
    PlayerController& pc = own();
    pin(pc, {0, 1});
    // One point in each area. The first, for example, is at 600 / 1920 = 0.3125 of the width and
    // 200 / 1080 = 0.185 of the height.
    for (Vec2 button : {Vec2{600, 200}, Vec2{1500, 250}, Vec2{100, 400}}) {
        fingerDown(button);
        EXPECT_FALSE(pc.AimAlready) << button.x << "," << button.y;
        // Where a finger started decides for its whole life: moving into open screen must not turn
        // a button press into an aim.
        fingerMove({1200, 700});  // out of every button area
        EXPECT_FALSE(pc.AimAlready);
        fingerUp({1200, 700});
        EXPECT_EQ(pc.Mygouzi_Status, Gouzi_Status::None);
        steps(1);
    }
}

// Reaching a button ends the aim and gives up the finger (AimTouchID -1), so the later release has
// nothing to fire.
TEST_F(AimTest, SlidingOntoAButtonCancelsWithoutFiring) {
    board().CircleGou = false;
    PlayerController& pc = own();
    pin(pc, {0, 1});
    fingerDown({1200, 700});
    ASSERT_TRUE(pc.AimAlready);
    fingerMove({100, 100});
    EXPECT_FALSE(pc.AimAlready);
    EXPECT_EQ(pc.AimTouchID, -1);
    fingerUp({100, 100});
    // Two more frames, so that a shot started by the release would have changed the status by now.
    steps(2);
    EXPECT_EQ(pc.Mygouzi_Status, Gouzi_Status::None);
}

TEST_F(AimTest, ButtonAreaEdgesAreStrict) {
    board().CircleGou = false;
    PlayerController& pc = own();
    pin(pc, {0, 1});
    // 0.33 W = 633.6 and 0.26 H = 280.8, compared in double precision.
    fingerDown({633.61f, 100});
    EXPECT_TRUE(pc.AimAlready);
    fingerMove({633.59f, 100});
    EXPECT_FALSE(pc.AimAlready);
    fingerUp({633.59f, 100});
    // The same for the upper edge: 280.81 is just above 280.8. The finger was lifted first, so
    // this is a new press.
    fingerDown({1200, 280.81f});
    EXPECT_TRUE(pc.AimAlready);
}

TEST_F(AimTest, CircleDirectionDependsOnlyOnTheFingerAroundTheButtonCentre) {
    PlayerController& pc = own();
    // The length is 100, so the expected direction is (0.8, -0.6).
    Vec2 offset{80, -60};  // right and a little down: open air from both places
    Vec2 expected = offset.normalized();
    // Two places far apart: if the character's own position entered into the direction, the
    // results would differ.
    for (Vec2 at : {Vec2{-2, 2}, Vec2{16, 8}}) {
        pin(pc, at);
        steps(1);
        fingerDown(pc.button_Center + offset);
        ASSERT_TRUE(pc.AimAlready);
        Vec3 a = aimLine(pc).positions()[0], b = aimLine(pc).positions()[1];
        Vec2 dir = Vec2{b.x - a.x, b.y - a.y}.normalized();
        EXPECT_NEAR(dir.x, expected.x, 1e-5);
        EXPECT_NEAR(dir.y, expected.y, 1e-5);
        fingerUp(pc.button_Center + offset);
        // The release fires the hook, so the loop waits until it is neither going out nor coming
        // back before it moves the character and aims again.
        ASSERT_TRUE(stepUntil(
            [&] {
                return pc.Mygouzi_Status != Gouzi_Status::Gouzi_Shenchu &&
                       pc.Mygouzi_Status != Gouzi_Status::Gouzi_Suohui;
            },
            20));
    }
}

// Offsets count from the right and bottom edges: x = 1920 - 300 = 1620, while y stays 480 because
// it is measured from the bottom.
TEST_F(AimTest, CircleButtonCentreComesFromItsBottomRightAnchoredPosition) {
    // The level's circle button sits at (-300, 480) from the bottom-right corner.
    EXPECT_EQ(own().button_Center, (Vec2{1920 - 300, 480}));
}

TEST_F(AimTest, TouchesBelowTheCircleAreaDoNotAim) {
    PlayerController& pc = own();
    // 0.3 of the height is 324, which is 156 pixels below the circle's centre at 480.
    fingerDown({1700, 0.3f * 1080});  // the bound itself is outside
    EXPECT_FALSE(pc.AimAlready);
}

}  // namespace
}  // namespace hh::test
