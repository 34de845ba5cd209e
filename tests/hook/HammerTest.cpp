// The hammer: taps, charging, the help call, and what a swing does to the hook.
#include "HookFixture.h"
#include "platform/physics/Collider2D.h"

namespace hh::test {
namespace {

// Presses the board's buttons and reads the outcome from the character. The hammer's collider is
// enabled only during a swing, so `zoneOn` tells whether one is under way, and the sprite's scale
// shows the charge.
class HammerTest : public HookFixture {
  protected:
    static bool zoneOn(PlayerController& pc) {
        return pc.HammerObj->getComponent<Collider2D>()->enabled();
    }
    static float spriteScale(PlayerController& pc) {
        return pc.HammerAnimation->transform().localScale().x;
    }
};

// The swing is checked twice: after one step, with the zone on and enlarged, and after five more,
// when a tenth of a second has passed and the zone is back to its resting size.
TEST_F(HammerTest, ATapSwingsForATenthOfASecondAtPowerTen) {
    begin();
    PlayerController& pc = own();
    pc.Dongzuo_Pressed = true;  // a gesture is playing: the swing ends it
    board().Hammer();
    steps(1);
    EXPECT_TRUE(zoneOn(pc));
    EXPECT_EQ(pc.HammerObj->transform().localScale(), (Vec3{4.4f, 2.4f, 2}));
    EXPECT_EQ(pc.Hammerpower, 10);
    EXPECT_FALSE(pc.Dongzuo_Pressed);
    steps(5);
    EXPECT_FALSE(zoneOn(pc));
    EXPECT_FALSE(pc.Hammer_Pressed);
    EXPECT_EQ(pc.HammerObj->transform().localScale(), (Vec3{0.22f, 1, 2}));
}

// Follows one character on two devices: `pc` on its owner's and `copy` on the other player's. Both
// must hold the charged power while the swing is on, because each device reads its own copy.
TEST_F(HammerTest, AChargedSwingIsPowerFifteenOnEveryCopy) {
    begin(2);
    PlayerController& pc = own(0);
    PlayerController& copy = remote(1, 0);
    board(0).HammerHold();
    // A second is 50 steps: 49 fall just short of it, and the 10 after that go past it with room
    // for the call to travel.
    steps(49);
    EXPECT_EQ(pc.Hammerpower, 10);  // not a full second yet
    steps(10);
    EXPECT_EQ(pc.Hammerpower, 15);
    EXPECT_FLOAT_EQ(spriteScale(pc), 1.8f);
    EXPECT_EQ(copy.Hammerpower, 15);  // timed there from the call's arrival

    board(0).Hammer();
    // The swing has to cross the network first, so the test waits for it instead of counting
    // steps.
    ASSERT_TRUE(stepUntil([&] { return zoneOn(copy); }, 20));
    EXPECT_EQ(copy.Hammerpower, 15);  // what a victim on that device reads
    // Both swings must be over before the power is read, since it drops back to 10 only when a
    // swing ends.
    ASSERT_TRUE(stepUntil([&] { return !zoneOn(copy) && !zoneOn(pc); }, 20));
    EXPECT_EQ(pc.Hammerpower, 10);
    EXPECT_EQ(copy.Hammerpower, 10);
    EXPECT_FLOAT_EQ(spriteScale(pc), 1.4f);
}

// The charge is cut off after 20 of its 50 steps.
TEST_F(HammerTest, ATapBeforeTheChargeCompletesSwingsAtTenAndEndsTheCharge) {
    begin();
    PlayerController& pc = own();
    board().HammerHold();
    steps(20);
    board().Hammer();
    steps(1);
    EXPECT_FALSE(pc.Hammer_Start_Hold);
    EXPECT_EQ(pc.Hammerpower, 10);
    // Runs past the moment when the charge would have completed; a timer still running would lift
    // the power to 15 here.
    steps(60);
    EXPECT_EQ(pc.Hammerpower, 10);
}

// The hold is refused at the press, so even 60 steps, more than a full charge takes, leave the
// power at 10.
TEST_F(HammerTest, ALevelMarkedMultiplayerNeverCharges) {
    begin();
    board().Multiplayer = true;
    board().HammerHold();
    steps(60);
    EXPECT_FALSE(own().Hammer_Start_Hold);
    EXPECT_EQ(own().Hammerpower, 10);
}

TEST_F(HammerTest, ADrownedCharacterCallsForHelpForOneSecond) {
    begin();
    PlayerController& pc = own();
    // Set directly, so the test needs no water. In this state the hammer button calls for help and
    // does not swing.
    pc.My_Character = Player_Status::Dizz;
    board().Hammer();
    steps(1);
    EXPECT_TRUE(pc.helppressed);
    EXPECT_TRUE(pc.helpsignal->activeSelf());
    EXPECT_FALSE(zoneOn(pc));
    board().Hammer();  // pressing again during the call does nothing
    // 46 steps after the first press, still short of the 50 that make a second; the next 10 go
    // beyond it.
    steps(45);
    EXPECT_TRUE(pc.helppressed);
    steps(10);
    EXPECT_FALSE(pc.helppressed);
    EXPECT_FALSE(pc.Hammer_Pressed);
    EXPECT_FALSE(pc.helpsignal->activeSelf());
}

// The character hangs from the ceiling hook above (2, 1), and the body is not pinned, so the joint
// really carries it when the swing lets go.
TEST_F(HammerTest, ASwingDropsTheCharacterFromItsWall) {
    begin();
    PlayerController& pc = own();
    body(pc).setPosition({2, 1});
    aimAndFire(pc, {0, 100});
    ASSERT_TRUE(
        stepUntil([&] { return pc.Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuQiang; }, 10));
    board().Hammer();
    steps(2);
    EXPECT_EQ(pc.Mygouzi_Status, Gouzi_Status::None);
    EXPECT_FALSE(spring(pc).enabled());
    EXPECT_FALSE(hookLine(pc).enabled());
}

TEST_F(HammerTest, AHeldCharacterSwingingItsHammerReleasesItsHolder) {
    begin(2);
    PlayerController& holder = own(0);
    // Player 0's view of player 1's character. The count of holders is read from this copy because
    // the hook that holds it lives on the same device.
    PlayerController& heldHere = hookOtherPlayer();
    ASSERT_EQ(heldHere.connectedmeamount, 1);

    board(1).Hammer();  // the swing reaches the holder's device through the stream
    // The holder pressed nothing: the release comes from seeing the held character's swing, so it
    // takes some steps to arrive.
    ASSERT_TRUE(stepUntil([&] { return holder.Mygouzi_Status == Gouzi_Status::None; }, 20));
    EXPECT_EQ(heldHere.connectedmeamount, 0);
}

}  // namespace
}  // namespace hh::test
