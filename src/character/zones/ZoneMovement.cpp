// Zones that push, lift, carry or re-weight the character, and the areas that change what its
// jump, hook and bomb do.
#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "character/status/CharacterStatusSupport.h"
#include "character/zones/ZoneReactions.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TextMesh.h"
#include "room/board/UIManager.h"

namespace hh::zones {

using namespace CharacterLook;

namespace {

// Walking adds to a push only while the character is well.
float walkingPart(const PlayerController& pc) {
    return pc.My_Character == Player_Status::Alive ? pc.myspeedx : 0.0f;
}

// Replaces the horizontal speed and leaves the vertical one to gravity. A push of 3 against a walk
// of -2 gives 1; a character that isn't Alive gets the full 3.
void fan(PlayerController& pc, float push) {
    pc.InWind = true;
    CharacterPlatform& p = pc.platform();
    p.setVelocity({push + walkingPart(pc), p.velocity().y});
}

// Its own inverse: a second call restores the first scale.
void flipY(Transform& t) {
    Vec3 s = t.localScale();
    t.setLocalScale({s.x, -s.y, s.z});
}

// Flips whatever orientation it finds, so gravityEnter and gravityExit must come in pairs. If the
// name label hangs under the character, its own flip cancels the one it inherits and the name
// stays upright.
void flipGravity(PlayerController& pc) {
    if (TextMesh* label = pc.NickName.get()) flipY(label->gameObject().transform());
    flipY(pc.transform());
}

void mushroomSideways(PlayerController& pc, float vx) {
    // One push per visit: reports after the first are ignored until mushroomExit clears
    // MushPushed. Without this, the 10 added to the vertical speed would pile up.
    if (pc.MushPushed) return;
    pc.MushroomEnter = true;
    CharacterPlatform& p = pc.platform();
    p.setVelocity({vx, p.velocity().y + 10});
    pc.MushPushed = true;
}

// Walking speed counts at three quarters here, so a myspeedx of 4 moves the character at 3. The
// vertical speed is kept.
void driveCar(PlayerController& pc) {
    pc.InWind = true;
    CharacterPlatform& p = pc.platform();
    p.setVelocity({0.75f * pc.myspeedx, p.velocity().y});
}

GameObject* carButton(PlayerController& pc) {
    return pc.UIManager ? pc.UIManager->OutOfTheCar_UI.get() : nullptr;
}

// Every animation under the character's parent runs at `speed`.
void setDisplaySpeed(PlayerController& pc, float speed) {
    // A character without a parent is its own root. The searches include inactive objects, so a
    // part shown later already runs at the right speed.
    Transform* parent = pc.transform().parent();
    GameObject& root = parent ? parent->gameObject() : pc.gameObject();
    for (Animation* a : root.getComponentsInChildren<Animation>(true))
        for (const std::string& clip : a->clipNames()) a->setSpeed(clip, speed);
    for (Animator* a : root.getComponentsInChildren<Animator>(true)) a->setSpeed(speed);
}

}  // namespace

// Returns 0 when there is no configured network service. carEnter and merge take 0 as no player
// and then leave ownership alone.
int localActor(PlayerController& pc) {
    auto* s = pc.world().findService<RealtimeService>();
    return s && s->configured() ? s->client().localActor() : 0;
}

// ---------------------------------------------------------------- wind and fans

void windEnter(PlayerController& pc, Collider2D& zone) {
    pc.InWind = true;
    Vec2 r = zone.transform().right();
    CharacterPlatform& p = pc.platform();
    // Blows along the zone's right axis, so turning the zone turns the wind. The horizontal speed
    // is replaced while the vertical one is added to: a zone turned by 90 degrees has right at (0,
    // 1), which adds 7 upwards and leaves only walking sideways.
    p.setVelocity({7 * r.x + walkingPart(pc), p.velocity().y + 7 * r.y});
}

void windExit(PlayerController& pc, Collider2D&) {
    pc.InWind = false;
}

void fanNormal(PlayerController& pc, Collider2D&) {
    fan(pc, 3);
}
void fanSlow(PlayerController& pc, Collider2D&) {
    fan(pc, 1);
}
void fanFast(PlayerController& pc, Collider2D&) {
    fan(pc, 7);
}
void fanReverse(PlayerController& pc, Collider2D&) {
    fan(pc, -3);
}
void fanSlowReverse(PlayerController& pc, Collider2D&) {
    fan(pc, -1);
}
void fanFastReverse(PlayerController& pc, Collider2D&) {
    fan(pc, -7);
}
void fanVeryFastReverse(PlayerController& pc, Collider2D&) {
    fan(pc, -12);
}

// ---------------------------------------------------------------- mushrooms

void mushroomUp(PlayerController& pc, Collider2D&) {
    CharacterPlatform& p = pc.platform();
    // Sets the vertical speed outright, so the bounce is equally strong however fast the character
    // fell. Repeated reports can't add up, which is why no MushPushed guard is needed.
    p.setVelocity({p.velocity().x, 30});
}

void mushroomRight(PlayerController& pc, Collider2D&) {
    mushroomSideways(pc, 30);
}

void mushroomLeft(PlayerController& pc, Collider2D&) {
    mushroomSideways(pc, -30);
}

void mushroomAlongUp(PlayerController& pc, Collider2D& zone) {
    // Shares the guard with the sideways mushrooms: touching either kind blocks the other until
    // mushroomExit.
    if (pc.MushPushed) return;
    pc.MushroomEnter = true;
    if (auto* body = pc.gameObject().getComponent<Rigidbody2D>())
        body->addRelativeForce(zone.transform().up() * 30.0f, ForceMode2D::Force);
    pc.MushPushed = true;
}

void mushroomExit(PlayerController& pc, Collider2D&) {
    pc.MushroomEnter = false;
    pc.MushPushed = false;
}

// ---------------------------------------------------------------- vehicles

void carEnter(PlayerController& pc, Collider2D& zone) {
    driveCar(pc);
    show(carButton(pc));
    // The driver steers the car, so its networked object becomes the driver's.
    int me = localActor(pc);
    auto* car = zone.gameObject().getComponentInParent<NetworkView>();
    // Ownership is requested only by a connected player who doesn't have it yet, which avoids a
    // needless transfer each time the driver gets back in.
    if (car && me != 0 && car->owner() != me) car->transferOwnership(me);
}

void carStay(PlayerController& pc, Collider2D&) {
    driveCar(pc);
    if (pc.Is_Actived) show(carButton(pc));
}

void carExit(PlayerController& pc, Collider2D&) {
    pc.InWind = false;
    if (pc.Is_Actived) hide(carButton(pc));
}

// Opens the gate for bicycle, which does nothing until the seat has been entered.
void seatEnter(PlayerController& pc, Collider2D&) {
    pc.speeduponvehicle = true;
}

void seatExit(PlayerController& pc, Collider2D&) {
    pc.speeduponvehicle = false;
}

void bicycle(PlayerController& pc, Collider2D& zone) {
    if (!pc.speeduponvehicle) return;
    pc.InWind = true;
    Rigidbody2D* bike = zone.attachedRigidbody();
    // A collider may not report a body of its own; the parents are searched before giving up.
    if (!bike) bike = zone.gameObject().getComponentInParent<Rigidbody2D>();
    if (!bike) return;
    CharacterPlatform& p = pc.platform();
    // The rider gets most of the bike's speed plus its own walking: a bike at 5 and a myspeedx of
    // 2 give 0.8 * 5 + 2 = 6.
    p.setVelocity({0.8f * bike->velocity().x + pc.myspeedx, p.velocity().y});
}

// ---------------------------------------------------------------- gravity, position, jumps

void gravityEnter(PlayerController& pc, Collider2D&) {
    flipGravity(pc);
    pc.fanzhongli = true;
}

void gravityExit(PlayerController& pc, Collider2D&) {
    flipGravity(pc);
    pc.fanzhongli = false;
}

void randomPosition(PlayerController& pc, Collider2D& zone) {
    Random& random = pc.world().random();
    Transform& t = zone.transform();
    Vec3 scale = t.localScale();
    float u = random.range(-0.4f, 0.4f);
    float v = random.range(-0.4f, 0.4f);
    // Picks a spot within 0.4 of the scale either side of the centre. For a zone at (10, 2) with
    // scale (5, 1), u = 0.2 and v = -0.4 give (11, 1.6). The zone's rotation is not taken into
    // account.
    Vec2 to = t.position().xy() + Vec2{u * scale.x, v * scale.y};
    pc.platform().moveBodyTo(to);
    hide(&zone.gameObject());
}

void infiniteJumpEnter(PlayerController& pc, Collider2D&) {
    pc.InfiniteJump = true;
    pc.Region_Jumpcount = 99999;
}

// Uses the same InfiniteJump flag as the unlimited zone; Region_Jumpcount tells the two apart,
// with 0 here and 99999 there.
void noJumpEnter(PlayerController& pc, Collider2D&) {
    pc.InfiniteJump = true;
    pc.Region_Jumpcount = 0;
}

// Serves both jump zones, so it clears the flag and the region's count together and starts the
// character's own jump count afresh.
void jumpZoneExit(PlayerController& pc, Collider2D&) {
    pc.InfiniteJump = false;
    pc.jumpCount = 0;
    pc.Region_Jumpcount = 0;
    pc.OfferJump = false;
}

void frequencyEnter(PlayerController& pc, Collider2D&) {
    pc.FrequencyChange = true;
}

void frequencyExit(PlayerController& pc, Collider2D&) {
    pc.FrequencyChange = false;
}

void bombAreaEnter(PlayerController& pc, Collider2D&) {
    pc.Zhadanqu = true;
}

void bombAreaExit(PlayerController& pc, Collider2D&) {
    pc.Zhadanqu = false;
}

// ---------------------------------------------------------------- slow motion

void slowMotionEnter(PlayerController& pc, Collider2D&) {
    if (pc.My_Character != Player_Status::Alive) return;
    CharacterStatus::setGlobalSlowMotion(pc.world(), 0.1f, 0.005f);
    if (UIManager* board = pc.UIManager.get()) {
        show(board->bullet_background.get());
        // remoteSlowMotionEnter reads this flag to learn that this client is already slowed as a
        // whole.
        board->ZiDanTime = true;
    }
    CharacterStatus::setFootClipSpeed(&pc, 0);
    // deadEnter checks this flag to end the slow motion when the character dies inside it.
    pc.Zidan_Time = true;
}

void slowMotionExit(PlayerController& pc, Collider2D&) {
    pc.endSlowMotion();
}

void remoteSlowMotionEnter(PlayerController& pc) {
    pc.platform().setGravityScale(0);
    // With this client's own slow motion running, the remote character's clips are slowed along
    // with the rest; another factor of 0.1 would leave them at a hundredth. Gravity is switched
    // off in either case.
    if (pc.UIManager && pc.UIManager->ZiDanTime) return;
    setDisplaySpeed(pc, 0.1f);
}

void remoteSlowMotionExit(PlayerController& pc) {
    // Gravity comes back with the sign that fits the character's current orientation, since it may
    // have been flipped by a gravity zone.
    pc.platform().setGravityScale(pc.fanzhongli ? -4.0f : 4.0f);
    setDisplaySpeed(pc, 1);
}

}  // namespace hh::zones
