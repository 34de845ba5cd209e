/*
 * Feeds raw pointer, key, text and wheel events into the input service and checks what a game
 * frame then sees. Events sent between two frames show up when the next frame runs, so each test
 * sends events, calls frame and then reads the state. A press and release in the same gap are
 * spread over two frames, so that neither is lost.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/input/Input.h"

namespace hh {
namespace {

class InputTest : public ::testing::Test {
  protected:
    void frame() { world.runFrame(1.0 / 60); }
    // Declared before input, whose initialiser asks this world for the service.
    World world{WorldOptions::temporary()};
    Input& input = world.service<Input>();
};

TEST_F(InputTest, TouchPhasesFollowTheFingerFrameByFrame) {
    input.pointerDown(77, {100, 50});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    // The source number 77 is mapped to the smallest free finger id.
    EXPECT_EQ(input.touch(0).fingerId, 0);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.getMouseButtonDown());
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(input.getMouseButton());
    EXPECT_FALSE(input.getMouseButtonDown());
    input.pointerMove(77, {110, 40});
    input.pointerMove(77, {130, 40});
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    // The movement is measured from the last frame and not from the last event: (130, 40) minus
    // (100, 50) gives (30, -10).
    EXPECT_TRUE(input.touch(0).deltaPosition == Vec2(30, -10));
    input.pointerUp(77, {130, 40});
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.getMouseButtonUp());
    // The ended touch is reported for one frame and is gone in the next.
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, ATapWithinOneFrameStillBeginsThenEnds) {
    input.pointerDown(Input::kMouseSource, {5, 5});
    input.pointerUp(Input::kMouseSource, {5, 5});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, FingerIdsAreSmallAndReusedAndTwoFingersPinch) {
    input.pointerDown(900, {0, 0});
    input.pointerDown(901, {100, 0});
    frame();
    EXPECT_EQ(input.touch(0).fingerId, 0);
    EXPECT_EQ(input.touch(1).fingerId, 1);
    input.pointerMove(901, {150, 0});
    frame();
    auto pinch = input.pinch();
    ASSERT_TRUE(pinch);
    // The second finger moved from 100 to 150 while the first stayed at 0, which gives both
    // distances.
    EXPECT_FLOAT_EQ(pinch->distance, 150);
    EXPECT_FLOAT_EQ(pinch->previousDistance, 100);
    input.pointerUp(900, {0, 0});
    // The first of these frames reports the end of finger 0, and the second frees its id for the
    // next press.
    frame();
    frame();
    input.pointerDown(902, {1, 1});  // takes the freed id 0
    frame();
    // Looked up by id, so the check does not depend on the order of the touch list.
    ASSERT_NE(input.touchById(0), nullptr);
    EXPECT_EQ(input.touchById(0)->phase, TouchPhase::Began);
    EXPECT_EQ(input.touchById(1)->phase, TouchPhase::Stationary);
    EXPECT_FALSE(input.pinch() && input.touchCount() != 2);
}

TEST_F(InputTest, KeysTextAndWheel) {
    input.keyDown(Key::Space);
    input.keyUp(Key::Space);  // tapped within a frame
    input.keyDown(Key::Left);
    input.textInput("你好");
    input.scroll(2);
    frame();
    // Space was already released, but the press is reported first and the release one frame later.
    // Left was never released, so it stays held without counting as pressed again.
    EXPECT_TRUE(input.getKeyDown(Key::Space));
    EXPECT_TRUE(input.getKey(Key::Left));
    EXPECT_EQ(input.typedText(), "你好");
    // Two wheel notches give 0.2, and the value falls back to 0 in the next frame.
    EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 0.2f);
    frame();
    EXPECT_TRUE(input.getKeyUp(Key::Space));
    EXPECT_FALSE(input.getKey(Key::Space));
    EXPECT_TRUE(input.getKey(Key::Left));
    EXPECT_FALSE(input.getKeyDown(Key::Left));
    EXPECT_EQ(input.typedText(), "");
    EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 0);
}

}  // namespace
}  // namespace hh
