/*
 * Checks that a player who joins late sees moving scenery in the same state as those already
 * there. Setting off a one-shot door leaves a stamp in the room's properties, and a late joiner
 * uses it to pick up the running clip or, if the clip is over, to leave the door alone. The
 * windmill has to agree in phase, while pressure plates keep no stamp and react only to who stands
 * on them. Tests therefore act first, let steps pass, and only then call joinLate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LevelLabFixture.h"
#include "level/contacts/InterActiveObj.h"
#include "level/objects/RoomState.h"
#include "level/objects/RotatingOBJ.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider2D.h"

namespace hh::test {
namespace {

class SharedState : public LevelLab {
  protected:
    InterActiveObj& door(int player) {
        return *world(player).find("Door_Once")->getComponent<InterActiveObj>();
    }
    float doorTime(int player) { return door(player).Ani->time("door_open"); }
    float windmillPhase(int player) {
        Animation* a = world(player).find("Fengche_Lab")->getComponent<Animation>();
        // The clip's time can run past its length, so the remainder gives the place within one
        // turn: 7 s into a 3 s clip is 1 s.
        return std::fmod(a->time("fengche_lab"), a->length("fengche_lab"));
    }
};

TEST_F(SharedState, LateJoinerSeesAOneShotDoorAtTheSamePoint) {
    begin(2, "{}", "ObjectsLab");
    parkAside(1);
    enter(own(0), "Door_Once");
    leaveZones(own(0));
    EXPECT_TRUE(door(0).Ani->isPlaying("door_open"));
    EXPECT_FALSE(door(0).MyColli->enabled());
    // Set off on both screens, but only the owner's character writes the stamp.
    steps(3);
    ASSERT_TRUE(roomstate::stamp(world(1), "Door_Once").has_value());
    steps(10);
    joinLate();
    // A positive difference means the late player's door lags behind. The 0.1 s allowed is 5
    // steps.
    float behind = doorTime(0) - doorTime(2);
    EXPECT_NEAR(behind, 0, 0.1f) << "the late player's door runs at another point";
    EXPECT_TRUE(door(2).Ani->isPlaying("door_open"));
    EXPECT_FALSE(door(2).MyColli->enabled()) << "the trigger must stay off until the clip ends";
    // After the clip it can be set off again, everywhere.
    steps(110);
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(door(p).MyColli->enabled()) << p;
}

TEST_F(SharedState, DoorOpenedLongAgoShowsItsLastFrameToALateJoiner) {
    begin(1, "{}", "ObjectsLab");
    enter(own(0), "Door_Once");
    leaveZones(own(0));
    // 200 steps are 4 s, long enough for the clip to end before the late player comes in.
    steps(200);
    joinLate();
    Animation& late = *door(1).Ani;
    EXPECT_NEAR(late.time("door_open"), 0, 1e-4) << "a finished clip is left as the scene has it";
    EXPECT_TRUE(door(1).MyColli->enabled());
}

TEST_F(SharedState, StampThatIsNotANumberCountsAsMissing) {
    begin(1, "{}", "ObjectsLab");
    // Puts text under the door's own key, where a number is expected. Reading it must give no
    // stamp, so the door stays closed and ready to be set off.
    client(0).setRoomProperties({{"Door_Once", net::Value("yesterday")}});
    steps(3);
    joinLate();
    EXPECT_FALSE(roomstate::stamp(world(1), "Door_Once").has_value());
    EXPECT_FALSE(door(1).Ani->isPlaying());
    EXPECT_TRUE(door(1).MyColli->enabled());
}

TEST_F(SharedState, WindmillTurnsAtTheSamePhaseForALateJoiner) {
    begin(2, "{}", "ObjectsLab");
    // An uneven 2.74 s puts the windmill somewhere inside its turn, so a joiner that simply
    // started from zero would be noticed.
    steps(137);
    joinLate();
    steps(3);
    for (int p = 1; p < 3; ++p)
        EXPECT_NEAR(windmillPhase(p), windmillPhase(0), 0.1f) << "player " << p;
    // Still together after a re-synchronisation period.
    steps(520);
    EXPECT_NEAR(windmillPhase(2), windmillPhase(0), 0.1f)
        << windmillPhase(1) << " " << windmillPhase(2) << " " << windmillPhase(0);
}

TEST_F(SharedState, PressurePlateGoesUpWhenTheLastOccupantLeaves) {
    begin(2, "{}", "ObjectsLab");
    auto& plate = *world(0).find("Plate")->getComponent<InterActiveObj>();
    enter(own(0), "Plate");
    // Player 1 stands half a unit to the side, so both characters are on the plate together.
    place(own(1), zone("Plate").transform().position().xy() + Vec2{0.5f, 0});
    letOthersSee();
    EXPECT_TRUE(plate.Ani->isPlaying("plate_down"));
    leaveZones(own(0));
    steps(2);
    // Leaving is counted per occupant: the first to go must not raise the plate, and only the
    // second one does.
    EXPECT_FALSE(plate.Ani->isPlaying("plate_up")) << "one occupant is still on it";
    leaveZones(own(1), -3);
    letOthersSee();
    EXPECT_TRUE(plate.Ani->isPlaying("plate_up"));
    // Nothing is kept for pressure plates.
    EXPECT_FALSE(roomstate::stamp(world(0), "Plate").has_value());
}

}  // namespace
}  // namespace hh::test
