#pragma once

#include <string_view>

namespace hh {

class Collider2D;
class GameObject;
class PlayerController;

// What tagged zones do to a character. Each family of zones has its reactions in a file of its
// own; the table ties tags to them in the order they are tested.
namespace zones {

using Reaction = void (*)(PlayerController&, Collider2D&);

struct ZoneRow {
    std::string_view tag;
    Reaction enter = nullptr;
    Reaction stay = nullptr;
    Reaction exit = nullptr;
};

// The first row whose tag is the zone's, or null for a tag no reaction knows.
const ZoneRow* findZoneRow(std::string_view tag);

// Wind, fans, mushrooms, vehicles, gravity, jumps, hook and bomb areas, slow motion.
void windEnter(PlayerController& pc, Collider2D& zone);
void windExit(PlayerController& pc, Collider2D& zone);
void fanFast(PlayerController& pc, Collider2D& zone);
void fanNormal(PlayerController& pc, Collider2D& zone);
void fanSlow(PlayerController& pc, Collider2D& zone);
void fanReverse(PlayerController& pc, Collider2D& zone);
void fanSlowReverse(PlayerController& pc, Collider2D& zone);
void fanFastReverse(PlayerController& pc, Collider2D& zone);
void fanVeryFastReverse(PlayerController& pc, Collider2D& zone);
void mushroomUp(PlayerController& pc, Collider2D& zone);
void mushroomRight(PlayerController& pc, Collider2D& zone);
void mushroomLeft(PlayerController& pc, Collider2D& zone);
void mushroomAlongUp(PlayerController& pc, Collider2D& zone);
void mushroomExit(PlayerController& pc, Collider2D& zone);
void carEnter(PlayerController& pc, Collider2D& zone);
void carStay(PlayerController& pc, Collider2D& zone);
void carExit(PlayerController& pc, Collider2D& zone);
void seatEnter(PlayerController& pc, Collider2D& zone);
void seatExit(PlayerController& pc, Collider2D& zone);
void bicycle(PlayerController& pc, Collider2D& zone);
void gravityEnter(PlayerController& pc, Collider2D& zone);
void gravityExit(PlayerController& pc, Collider2D& zone);
void randomPosition(PlayerController& pc, Collider2D& zone);
void infiniteJumpEnter(PlayerController& pc, Collider2D& zone);
void noJumpEnter(PlayerController& pc, Collider2D& zone);
void jumpZoneExit(PlayerController& pc, Collider2D& zone);
void frequencyEnter(PlayerController& pc, Collider2D& zone);
void frequencyExit(PlayerController& pc, Collider2D& zone);
void bombAreaEnter(PlayerController& pc, Collider2D& zone);
void bombAreaExit(PlayerController& pc, Collider2D& zone);
void slowMotionEnter(PlayerController& pc, Collider2D& zone);
void slowMotionExit(PlayerController& pc, Collider2D& zone);
// A copy owned by another player only slows its own display down.
void remoteSlowMotionEnter(PlayerController& pc);
void remoteSlowMotionExit(PlayerController& pc);

// Water, rain, fire, electricity, ice, deadly zones, mines.
void deepWaterEnter(PlayerController& pc, Collider2D& zone);
void deepWaterStay(PlayerController& pc, Collider2D& zone);
void deepWaterExit(PlayerController& pc, Collider2D& zone);
void playerWater(PlayerController& pc, Collider2D& zone);
void rain(PlayerController& pc, Collider2D& zone);
void healthEnter(PlayerController& pc, Collider2D& zone);
void healthStay(PlayerController& pc, Collider2D& zone);
void fireEnter(PlayerController& pc, Collider2D& zone);
void fireStay(PlayerController& pc, Collider2D& zone);
void elecEnter(PlayerController& pc, Collider2D& zone);
void elecStay(PlayerController& pc, Collider2D& zone);
void iceEnter(PlayerController& pc, Collider2D& zone);
void iceStay(PlayerController& pc, Collider2D& zone);
void deadEnter(PlayerController& pc, Collider2D& zone);
void deadStay(PlayerController& pc, Collider2D& zone);
void deadBodyEnter(PlayerController& pc, Collider2D& zone);
void deadWaterEnter(PlayerController& pc, Collider2D& zone);
void mineEnter(PlayerController& pc, Collider2D& zone);

// Hammer blows and explosions.
void hammerHit(PlayerController& pc, Collider2D& zone);
void explosionHit(PlayerController& pc, Collider2D& zone);

// Respawn points, the finish, candy, toys, tutorials, notice boards, voting.
void respawnEnter(PlayerController& pc, Collider2D& zone);
void respawnStay(PlayerController& pc, Collider2D& zone);
void finishLine(PlayerController& pc, Collider2D& zone);
void outGame(PlayerController& pc, Collider2D& zone);
void candy(PlayerController& pc, Collider2D& zone);
void toysEnter(PlayerController& pc, Collider2D& zone);
void toysStay(PlayerController& pc, Collider2D& zone);
void toysExit(PlayerController& pc, Collider2D& zone);
void toyReturnStay(PlayerController& pc, Collider2D& zone);
void tutorialMove(PlayerController& pc, Collider2D& zone);
void tutorialJump(PlayerController& pc, Collider2D& zone);
void tutorialHook(PlayerController& pc, Collider2D& zone);
void tutorialHammer(PlayerController& pc, Collider2D& zone);
void tutorialBlackboard(PlayerController& pc, Collider2D& zone);
void noticeBoard(PlayerController& pc, Collider2D& zone);
void vote(PlayerController& pc, Collider2D& zone);

// Pose zones and the zones that start gestures or a merge.
void poseCuoForward(PlayerController& pc, Collider2D& zone);
void poseCuoUp(PlayerController& pc, Collider2D& zone);
void posePai(PlayerController& pc, Collider2D& zone);
void poseChui(PlayerController& pc, Collider2D& zone);
void poseArrow(PlayerController& pc, Collider2D& zone);
void gesturePat(PlayerController& pc, Collider2D& zone);
void gestureHandshake(PlayerController& pc, Collider2D& zone);
void gestureHug(PlayerController& pc, Collider2D& zone);
void gestureKiss(PlayerController& pc, Collider2D& zone);
void merge(PlayerController& pc, Collider2D& zone);

// The local player's actor number in the room; 0 offline.
int localActor(PlayerController& pc);

}  // namespace zones
}  // namespace hh
