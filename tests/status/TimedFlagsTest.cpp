// The short-lived guard flags and the fire race's calls that change the next fire.
#include "../zones/ZoneLevelFixture.h"

namespace hh::test {
namespace {

class TimedFlags : public ZoneLevel {
  protected:
    // GoogleTest builds a fresh fixture and runs this before each test, so a flag or fire setting
    // left by one test can't reach the next.
    void SetUp() override { begin(2, "{}", "ZonesWaterFire"); }
};

// Each row pairs a flag with the call that clears it later, both as member pointers, so one loop
// drives the four pairs on the same character.
TEST_F(TimedFlags, EachGuardFlagClearsAfterItsOwnTime) {
    struct Case {
        const char* name;
        bool PlayerController::*flag;
        void (PlayerController::*start)();
        int steps;
    };
    const Case cases[] = {
        {"BeHammerOff", &PlayerController::beHammered, &PlayerController::BeHammerOff, 15},
        {"BeBoomedOff", &PlayerController::beBoomed, &PlayerController::BeBoomedOff, 50},
        {"chongshengchongzhi", &PlayerController::chongsheng, &PlayerController::chongshengchongzhi,
         50},
        {"sunyichangeback", &PlayerController::Sunyi, &PlayerController::sunyichangeback, 20},
    };
    PlayerController& pc = own();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Raised by hand before the start call, so the wait below measures nothing but the
        // clearing.
        pc.*c.flag = true;
        (pc.*c.start)();
        int start = now();
        // The limit of 100 steps is twice the longest row, so a flag that stays up fails here
        // instead of hanging the test.
        ASSERT_GT(stepsUntil([&] { return !(pc.*c.flag); }, 100), 0);
        // One step of slack either way: BeHammerOff's 15 passes at 14, 15 or 16.
        EXPECT_GE(now() - start, c.steps - 1);
        EXPECT_LE(now() - start, c.steps + 1);
    }
}

TEST_F(TimedFlags, TheFireRaceSetsTheNextFiresLengthAndColourOnEveryCopy) {
    PlayerController& pc = own();
    PlayerController* seen = remote(1, 0);
    pc.Change_My_Fire_Time();
    pc.Change_My_Fire_Color();
    // The other copy is read only after this, since the changes were made on the own character
    // alone.
    letOthersSee();
    for (PlayerController* c : {&pc, seen}) {
        EXPECT_EQ(c->myFire_Time, 99999);
        EXPECT_EQ(c->Fire->getComponent<SpriteRenderer>()->color(), (Color{0, 1, 0, 1}));
    }
    enter(pc, "Flame");
    EXPECT_FLOAT_EQ(pc.fire_time, 99999);
    // A shock on the race's endless fire ends as usual: well again, and still burning.
    pc.Be_Elec(0.1f);
    steps(10);
    EXPECT_EQ(pc.My_Character, Player_Status::Alive);
    EXPECT_TRUE(pc.On_Fire);
    pc.Change_My_Fire_Time_Back();
    pc.Change_My_Fire_Color_Back();
    letOthersSee();
    for (PlayerController* c : {&pc, seen}) {
        EXPECT_EQ(c->myFire_Time, 4);
        EXPECT_EQ(c->Fire->getComponent<SpriteRenderer>()->color(), (Color{1, 1, 1, 1}));
    }
}

TEST_F(TimedFlags, AShockOnAnOrdinaryFireLeavesTheCharacterShockedUntilTheFireKillsIt) {
    PlayerController& pc = own();
    enter(pc, "Flame");
    // Out of the flame the character goes on burning, now on the ordinary fire's limited time.
    leaveZones(pc);
    pc.Be_Elec(0.1f);
    ASSERT_EQ(pc.My_Character, Player_Status::Elec);
    steps(10);
    EXPECT_EQ(pc.My_Character, Player_Status::Elec);  // still burning: not well again
    EXPECT_FALSE(pc.Electricity->activeSelf());
    ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Dead; }, 250), 0);
}

}  // namespace
}  // namespace hh::test
