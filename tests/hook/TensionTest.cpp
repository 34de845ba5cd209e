// The spring's stiffness by who hangs on whom, with and without "Frequency" zones.
#include "HookFixture.h"
#include "character/hook/HookParts.h"

namespace hh::test {
namespace {

// Builds holds by hand instead of firing the hook, so that each case starts from an exact distance
// and stiffness.
class TensionTest : public HookFixture {
  protected:
    void SetUp() override { begin(); }
    // The character hangs on a wall anchor `d` units to its right, held still.
    void hangAt(PlayerController& pc, Vec2 at, float d, float hertz) {
        pin(pc, at);
        // The anchor is moved before the spring is connected, so the hold begins at distance d.
        pc.Archorpoint->transform().setPosition(at + Vec2{d, 0});
        HookParts::connect(pc, pc.Archorpoint->getComponent<Rigidbody2D>(), {}, hertz);
        pc.Mygouzi_Status = Gouzi_Status::Gouzi_GouzhuQiang;
        pc.connectedtoMovingOBJ = false;
    }
    float hertz(PlayerController& pc) { return spring(pc).frequency(); }
};

TEST_F(TensionTest, InAFrequencyZoneTheRopeSlackensBeyondReach) {
    PlayerController& pc = own();
    struct Case {
        float d, expected;
    } cases[] = {{3, 2}, {5, 2}, {6, 1 - 6.0f / 25}, {10, 0.6f}, {18.75f, 0.25f}, {22, 0.25f}};
    // Up to 5 units the value is 2, and beyond that it is 1 - d/25 with a floor of 0.25. At d = 10
    // that gives 0.6; at 22 the formula would give 0.12, so the floor applies. One step from 1.5
    // is enough, so the value is set at once and not eased.
    for (const Case& c : cases) {
        hangAt(pc, {0, 2}, c.d, 1.5f);
        pc.FrequencyChange = true;
        steps(1);
        EXPECT_NEAR(hertz(pc), c.expected, 1e-5) << "d = " << c.d;
    }
}

TEST_F(TensionTest, OutsideZonesAHangingCharacterStiffensSlowlyToTwo) {
    PlayerController& pc = own();
    hangAt(pc, {0, 2}, 3, 1.5f);
    pc.FrequencyChange = false;
    steps(1);
    // The gain is 0.002 a step, so the 0.5 up to 2 takes 250 steps. After 241 steps the value is
    // about 1.982, and after 261 it must have stopped at exactly 2.
    EXPECT_NEAR(hertz(pc), 1.502f, 1e-5);
    steps(240);
    EXPECT_LT(hertz(pc), 2);
    steps(20);
    EXPECT_EQ(hertz(pc), 2);
}

TEST_F(TensionTest, AHeldCharacterOnAWallEasesFastWithinTwentyFiveSteps) {
    PlayerController& pc = own();
    struct Case {
        bool zone;
        float from, target;
        int bound;
    } cases[] = {{false, 2, 1.5f, 25}, {false, 1, 1.5f, 25}, {true, 0.8f, 0.3f, 25}};
    // Each row has 0.5 to cover, which over 25 steps averages 0.02 a step. The check one step
    // earlier makes sure the target is not reached too soon.
    for (const Case& c : cases) {
        hangAt(pc, {0, 2}, 3, c.from);
        pc.FrequencyChange = c.zone;
        pc.connectedmeamount = 1;
        steps(c.bound - 1);
        EXPECT_NE(hertz(pc), c.target) << "from " << c.from;
        steps(1);
        EXPECT_NEAR(hertz(pc), c.target, 1e-4) << "from " << c.from;
    }
    // A count gone negative through unmatched releases changes nothing.
    hangAt(pc, {0, 2}, 3, 0.7f);
    pc.connectedmeamount = -1;
    steps(5);
    EXPECT_EQ(hertz(pc), 0.7f);
}

// The main body holds its clone, which hangs on a wall.
class HolderTensionTest : public TensionTest {
  protected:
    void SetUp() override {
        // The session has to be running before the board can be asked for the clone.
        TensionTest::SetUp();
        board().Dakaifenshen();
        steps(5);
        ASSERT_TRUE(own(0, false).gameObject().activeInHierarchy());
    }
    // Sets up by hand what a catch would leave behind: the clone on its wall, its count at 1, the
    // spring between the bodies and the target's ID.
    void holdClone(float hertz) {
        PlayerController& main = own(0, true);
        PlayerController& clone = own(0, false);
        hangAt(clone, {3, 2}, 2, 1.5f);
        clone.connectedmeamount = 1;
        pin(main, {0, 2});
        HookParts::connect(main, &body(clone), {}, hertz);
        main.Mygouzi_Status = Gouzi_Status::Gouzi_GouzhuJuese;
        main.TargetID = clone.RandomID;
    }
};

TEST_F(HolderTensionTest, HoldingAHangingCharacterStiffensUnlessOnlyOneIsInAZone) {
    PlayerController& main = own(0, true);
    PlayerController& clone = own(0, false);
    struct Case {
        bool holderZone, heldZone;
        float from, after10;
    } cases[] = {
        {false, false, 1, 1.2f},    // towards 2
        {true, true, 1.5f, 1.3f},   // towards 1
        {true, false, 1.5f, 1.5f},  // stays
        {false, true, 1.5f, 1.5f},  // stays
    };
    // Ten steps at 0.02 move the value by 0.2, from 1 to 1.2 or from 1.5 to 1.3. holdClone resets
    // the spring for each row.
    for (const Case& c : cases) {
        holdClone(c.from);
        main.FrequencyChange = c.holderZone;
        clone.FrequencyChange = c.heldZone;
        steps(10);
        EXPECT_NEAR(spring(main).frequency(), c.after10, 1e-4) << c.holderZone << " " << c.heldZone;
    }
}

TEST_F(HolderTensionTest, HoldingAFreeCharacterEasesToOneAndADeadOneIsLetGo) {
    PlayerController& main = own(0, true);
    PlayerController& clone = own(0, false);
    holdClone(1.5f);
    // Without its wall the clone is free, and 25 steps of 0.02 bring 1.5 down to 1.
    clone.Mygouzi_Status = Gouzi_Status::None;
    steps(25);
    EXPECT_NEAR(spring(main).frequency(), 1, 1e-4);
    // Still holding here, so the release below comes from the death and not from the clone being
    // free.
    EXPECT_EQ(main.Mygouzi_Status, Gouzi_Status::Gouzi_GouzhuJuese);
    clone.My_Character = Player_Status::Dead;
    steps(1);
    EXPECT_EQ(main.Mygouzi_Status, Gouzi_Status::None);
}

}  // namespace
}  // namespace hh::test
