// Zones that hurt or heal: deep water, rain, fire, electricity, ice, deadly zones and mines.
#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "character/status/CharacterStatusSupport.h"
#include "character/zones/ZoneReactions.h"
#include "platform/core/Layers.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "room/board/UIManager.h"

namespace hh::zones {

using namespace CharacterLook;
namespace Colors = CharacterColors;

namespace {

// Shock length used when no character supplies one: on entering for zones on the Effects layer,
// while inside for zones outside the two player layers.
constexpr float kLevelShockSeconds = 3;

// These three states win over drowning. All the deep water reactions ask the same question, so a
// frozen character isn't set to Dizz on the way in and isn't started on a recovery on the way out.
bool keepsStatusInWater(const PlayerController& pc) {
    return pc.My_Character == Player_Status::Dead || pc.My_Character == Player_Status::Elec ||
           pc.My_Character == Player_Status::Ice;
}

// Relies on the declaration order of Player_Status: whatever sorts after Dizz can't be shocked.
// Inserting or moving a value in that enum changes who passes here.
bool canBeShocked(const PlayerController& pc) {
    return pc.My_Character <= Player_Status::Dizz;
}

// Entering a hazard ends a gesture and undoes a merge first.
void interrupt(PlayerController& pc) {
    pc.HammerStopDongzuo();
    if (pc.hetizhong) pc.clearrela();
}

// Safe to repeat, but it restarts the front foot's "Stand" clip, so deepWaterStay calls it only
// when the sprite is no longer Dizz_sprite. A character without feet gets its clips stopped and
// nothing started.
void drownedLook(PlayerController& pc) {
    CharacterPlatform& p = pc.platform();
    showSprite(pc.my_sprite.get(), pc.Dizz_sprite);
    tint(pc, Colors::kDrowned);
    p.stopAnimation(pc.FrontFootAnimation.get());
    if (pc.character_has_foot) p.playAnimation(pc.FrontFootAnimation.get(), "Stand");
    p.stopAnimation(pc.BackFootAnimation.get());
    p.stopAnimation(pc.HammerAnimation.get());
}

// Runs again on each stay in deep water, which holds recover at false and recovertime at its full
// value. The countdown therefore can't begin under water; deepWaterExit is what starts it.
void drown(PlayerController& pc) {
    pc.setStatus(Player_Status::Dizz);
    pc.recover = false;
    pc.recovertime = pc.OriginalRecovertime;
    pc.hookRelease();
}

// True only between leaving the water and the end of the countdown. A character still under water
// is Dizz too, but has recover at false, and a recovertime of 0 means the recovery is already due.
bool recovering(const PlayerController& pc) {
    return pc.My_Character == Player_Status::Dizz && pc.recover && pc.recovertime != 0;
}

// The early return keeps a stay in the zone from sending a buffered call on every report. Once the
// gauge has dropped, say to 0.8, the next stay fills it to 1 and sends the call again.
void freeze(PlayerController& pc) {
    if (shown(pc.ice.get()) && pc.iceGaugeFill() == 1) return;
    show(pc.ice.get());
    CharacterStatus::setIceFill(pc, 1);
    pc.platform().call<CharacterCalls::IceOnforallRPC>(net::RpcTarget::AllBuffered);
}

PlayerController* characterAbove(GameObject& object) {
    return object.getComponentInParent<PlayerController>();
}

// How long the shock from this zone lasts, read on entering.
void shockTimeOnEntering(PlayerController& pc, Collider2D& zone) {
    GameObject& z = zone.gameObject();
    Transform* parent = z.transform().parent();
    if (z.layer() == layers::ElecAura && parent &&
        parent->gameObject().layer() == layers::AuraParent) {
        // Here the aura hangs beside the character rather than under it, so the search goes up two
        // levels and then down through the children. If nobody is found, elect_time keeps its
        // earlier value, and elecEnter shocks with that.
        Transform* grand = parent->parent();
        PlayerController* other =
            grand ? grand->gameObject().getComponentInChildren<PlayerController>(true) : nullptr;
        if (other) pc.elect_time = other->elect_time;
    } else if (z.layer() == layers::ElecAura) {
        // A negative time on the other character is not copied; the value already in elect_time
        // then stands.
        if (PlayerController* other = characterAbove(z); other && other->elect_time >= 0)
            pc.elect_time = other->elect_time;
    } else if (z.layer() == layers::Effects) {
        pc.elect_time = kLevelShockSeconds;
    }
}

// Layers are sorted differently here than on entering: the two player layers copy the other
// character's time, and any other layer, ElecAura included, gives the fixed three seconds.
void shockTimeWhileInside(PlayerController& pc, Collider2D& zone) {
    GameObject& z = zone.gameObject();
    if (z.layer() == layers::PlayerOther || z.layer() == layers::PlayerActive) {
        if (PlayerController* other = characterAbove(z); other && other->elect_time >= 0)
            pc.elect_time = other->elect_time;
    } else {
        pc.elect_time = kLevelShockSeconds;
    }
}

}  // namespace

// ---------------------------------------------------------------- water and rain

void deepWaterEnter(PlayerController& pc, Collider2D&) {
    // Gesture, light, merge and fire all end before the status test, so a dead, shocked or frozen
    // character loses them too, although it doesn't drown.
    pc.HammerStopDongzuo();
    pc.Turnofflight();
    if (pc.hetizhong) pc.clearrela();
    if (pc.On_Fire) pc.Be_Off_Fire();
    if (keepsStatusInWater(pc)) return;
    drown(pc);
    drownedLook(pc);
}

// Also catches a character whose status kept it from drowning on entry: once a shock wears off
// inside the water, the next stay drowns it.
void deepWaterStay(PlayerController& pc, Collider2D&) {
    if (pc.On_Fire) pc.Be_Off_Fire();
    if (keepsStatusInWater(pc)) return;
    drown(pc);
    if (!pc.my_sprite || pc.my_sprite->spriteName() != pc.Dizz_sprite) drownedLook(pc);
}

void deepWaterExit(PlayerController& pc, Collider2D&) {
    if (keepsStatusInWater(pc)) return;
    // Out of the water the character coughs it up: the recovery countdown starts.
    pc.recover = true;
    pc.recovertime = pc.OriginalRecovertime;
}

void playerWater(PlayerController& pc, Collider2D&) {
    if (pc.On_Fire) pc.Be_Off_Fire();
}

void rain(PlayerController& pc, Collider2D&) {
    pc.Turnofflightbyrain();
}

// Acts only on a running recovery, by cutting the remaining time to 0. A character still in deep
// water has recover at false and gains nothing.
void healthEnter(PlayerController& pc, Collider2D&) {
    if (pc.recover) pc.recovertime = 0;
}

void healthStay(PlayerController& pc, Collider2D&) {
    if (pc.recover && pc.recovertime != 0) pc.recovertime = 0;
}

// ---------------------------------------------------------------- fire

void fireEnter(PlayerController& pc, Collider2D&) {
    interrupt(pc);
    if (pc.On_Fire) return;
    // Marked before the ice test, so a frozen character gets the mark without burning. hammerHit
    // takes it off again when it strikes the character dead.
    if (pc.UIManager && pc.UIManager->SenlinZongHuo) pc.SenlinZongHuoSai_OnFire = true;
    if (pc.My_Character == Player_Status::Ice) return;
    if (recovering(pc)) {
        // Fire dries a drowned character at once, with a puff of steam.
        pc.recovertime = 0;
        CharacterStatus::puffSmoke(pc);
    }
    pc.Be_On_Fire();
}

// Lights a character that was frozen on entry and thawed inside, or whose fire went out while it
// stayed. The steam puff belongs to entering alone.
void fireStay(PlayerController& pc, Collider2D&) {
    if (pc.On_Fire || pc.My_Character == Player_Status::Ice) return;
    if (recovering(pc)) pc.recovertime = 0;
    pc.Be_On_Fire();
}

// ---------------------------------------------------------------- electricity

void elecEnter(PlayerController& pc, Collider2D& zone) {
    interrupt(pc);
    if (!canBeShocked(pc)) return;
    shockTimeOnEntering(pc, zone);
    pc.Be_Elec(pc.elect_time);
}

// Asks for the shock again on each stay for as long as the status allows it, with the time read
// afresh. No interrupt here: gestures and merges end on entering.
void elecStay(PlayerController& pc, Collider2D& zone) {
    if (!canBeShocked(pc)) return;
    shockTimeWhileInside(pc, zone);
    pc.Be_Elec(pc.elect_time);
}

// ---------------------------------------------------------------- ice

void iceEnter(PlayerController& pc, Collider2D&) {
    interrupt(pc);
    // Freezing replaces the drowned state: the countdown is cut to 0 and the DrunkCharacter object
    // hidden before the ice goes on.
    if (pc.recover) {
        pc.recovertime = 0;
        hide(pc.DrunkCharacter.get());
    }
    if (pc.On_Fire) pc.Be_Off_Fire();
    freeze(pc);
}

void iceStay(PlayerController& pc, Collider2D&) {
    if (pc.On_Fire) pc.Be_Off_Fire();
    freeze(pc);
}

// ---------------------------------------------------------------- deadly zones

void deadEnter(PlayerController& pc, Collider2D&) {
    interrupt(pc);
    if (pc.My_Character == Player_Status::Ice) return;
    // A static body no longer answers to forces or gravity, so the character stays where it died.
    // Ice returns above this line and keeps its body type.
    pc.platform().setBodyType(BodyType::Static);
    if (pc.bebitbydog) pc.Leavedog();
    pc.deathSteps(false);
    if (pc.Zidan_Time) pc.endSlowMotion();
}

// Repeats only the hook release and the status, not the full death steps. A character that came in
// frozen is set to Dead on the first stay after it thaws.
void deadStay(PlayerController& pc, Collider2D&) {
    if (pc.My_Character == Player_Status::Ice) return;
    pc.hookRelease();
    pc.setStatus(Player_Status::Dead);
}

void deadBodyEnter(PlayerController& pc, Collider2D& zone) {
    interrupt(pc);
    if (pc.My_Character == Player_Status::Ice) return;
    pc.deathSteps(true);
    pc.deadmovingobj = &zone.gameObject();
    pc.Deadbody();
}

void deadWaterEnter(PlayerController& pc, Collider2D&) {
    interrupt(pc);
    if (pc.My_Character == Player_Status::Ice) return;
    pc.deathSteps(true);
    pc.Deadwater();
}

// Reveals the first child of the mine's zone; a zone without children is left alone. The character
// itself isn't touched here.
void mineEnter(PlayerController&, Collider2D& zone) {
    Transform& t = zone.transform();
    if (t.childCount() > 0) show(&t.child(0)->gameObject());
}

}  // namespace hh::zones
