/*
 * Helpers shared by the character's status logic: who may react, whom the hook holds, and the
 * effects, spawning and time changes that go with a status. They keep no state of their own but
 * work on the character's public fields, its CharacterPlatform and the World. Missing parts are
 * skipped, so a character without smoke, splash or lamp still runs. Creating and destroying
 * objects goes through the room when there is one and stays local otherwise.
 */
#include "character/status/CharacterStatusSupport.h"

#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/anim/Animation.h"
#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "room/board/UIManager.h"

namespace hh::CharacterStatus {
namespace {

// The order of the tests matters: the client is asked about the room only once the service is
// known to be configured.
RealtimeService* roomService(World& world) {
    auto* s = world.findService<RealtimeService>();
    return s && s->configured() && s->client().inRoom() ? s : nullptr;
}

}  // namespace

// A copy reacts if it is owned here, and any copy does so once the connection is lost, as no owner
// can then be heard from.
bool ownsReactions(PlayerController& pc) {
    CharacterPlatform& p = pc.platform();
    return !p.connected() || p.isMine();
}

// Two sources are tried in turn: first the body at the other end of the spring joint, then the
// player whose RandomID equals this character's TargetID. The second one also works on a copy that
// has no such joint. The character itself is never returned.
PlayerController* hookedCharacter(PlayerController& pc) {
    if (pc.Mygouzi_Status != Gouzi_Status::Gouzi_GouzhuJuese) return nullptr;
    if (auto* spring = pc.gameObject().getComponent<SpringJoint2D>()) {
        if (Rigidbody2D* other = spring->connectedBody()) {
            auto* held = other->gameObject().getComponent<PlayerController>();
            if (held && held != &pc) return held;
        }
    }
    if (!pc.UIManager) return nullptr;
    for (auto& ref : pc.UIManager->AllPlayers)
        if (PlayerController* other = ref.get();
            other && other != &pc && other->RandomID == pc.TargetID)
            return other;
    return nullptr;
}

// A character with IsBenti set uses its own flag. The others follow First_player, and fall back to
// their own flag when that reference is empty.
bool blockedLook(const PlayerController& pc) {
    if (pc.IsBenti) return pc.isblocked;
    PlayerController* main = pc.First_player.get();
    return main ? main->isblocked : pc.isblocked;
}

GameObject* parentOf(GameObject* object) {
    Transform* parent = object ? object->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

// The sound is played on the smoke's parent, so that is the object that needs the audio source.
void puffSmoke(PlayerController& pc) {
    GameObject* smoke = pc.smoke.get();
    if (!smoke) return;
    CharacterLook::show(smoke);
    pc.platform().playOneShotOn(parentOf(smoke), pc.smoke_audio);
    pc.platform().playAnimatorState(smoke, "smoke");
}

// Meant to be called repeatedly: the splash animations and sound start only while the splash is
// still hidden, whereas the collider's position and the gauge are updated on every call.
void showWaterSpitting(PlayerController& pc) {
    CharacterPlatform& p = pc.platform();
    if (GameObject* splash = pc.Split_WaterParent.get(); splash && !splash->activeSelf()) {
        CharacterLook::show(splash);
        static const char* kClips[4] = {"water_split_small", "water_split_small 1",
                                        "water_split_small 1", "water_split_background"};
        // Clips are matched to children by index, so the order of the children matters. A splash
        // with only two children plays the first two clips.
        for (int i = 0; i < 4 && i < splash->transform().childCount(); ++i)
            p.playAnimatorState(&splash->transform().child(i)->gameObject(), kClips[i]);
        p.playOneShotOn(splash, pc.split_water);
    }
    if (GameObject* water = pc.watercollider.get())
        water->transform().setPosition(p.bodyPosition());
    if (GameObject* gauge = pc.DrunkCharacter.get()) {
        CharacterLook::show(gauge);
        // The gauge shows the share of time left: 1.5 out of an original 3 fills it by half.
        p.setImageFill(gauge, pc.recovertime / pc.OriginalRecovertime);
    }
}

// Stores the value and shows it in one step, so the field and the visible gauge do not drift
// apart.
void setIceFill(PlayerController& pc, float fill) {
    pc.ice_fill = fill;
    pc.platform().setImageFill(pc.ice_Image.get(), fill);
}

void stopFeetAndHammerClips(PlayerController& pc) {
    CharacterPlatform& p = pc.platform();
    p.stopAnimation(pc.FrontFootAnimation.get());
    p.stopAnimation(pc.BackFootAnimation.get());
    p.stopAnimation(pc.HammerAnimation.get());
}

// Sets both, because moveBodyTo writes only the body when there is one. The transform is then
// already right for code that reads it in the same step.
void teleport(PlayerController& pc, Vec2 to) {
    pc.transform().setPosition(to);
    pc.platform().moveBodyTo(to);
}

// Outside a room the object comes from the World's own templates under the same name, so both
// sources must know that name.
GameObject* networkInstantiate(World& world, const std::string& templateName, Vec2 position) {
    if (RealtimeService* s = roomService(world))
        return s->instantiate(templateName, {position.x, position.y, 0}, 0);
    return world.templates().instantiate(templateName, Vec3(position, 0), 0);
}

// The local destroy also runs when the service returns false, so an object it does not destroy is
// still removed here.
void networkDestroy(GameObject& object) {
    if (RealtimeService* s = roomService(object.world()); s && s->destroy(object)) return;
    object.destroy();
}

// The lamp is found by its place among the hammer's children: index 16 needs at least 17 of them.
// Reordering the children would make this return another object.
GameObject* hammerLamp(PlayerController& pc) {
    GameObject* hammer = pc.HammerAnimation.get();
    if (!hammer || hammer->transform().childCount() <= 16) return nullptr;
    return &hammer->transform().child(16)->gameObject();
}

// Both flags count: night mode alone is not enough if NightModeNeedhuoba is set. Without a
// UIManager the answer is false.
bool lampLevel(PlayerController& pc) {
    return pc.UIManager && pc.UIManager->NightMode && !pc.UIManager->NightModeNeedhuoba;
}

// Affects the whole World, not one character. The two values are set as given, without deriving
// one from the other, so a caller returning to normal speed has to pass both again.
void setGlobalSlowMotion(World& world, float timeScale, float fixedStep) {
    world.time().setTimeScale(timeScale);
    world.time().setFixedDeltaTime(fixedStep);
}

// Each foot has its own clip name, "jiojio-2" at the back and "jiojio-1" in front, and is handled
// separately, so one missing foot does not stop the other.
void setFootClipSpeed(PlayerController* pc, float speed) {
    if (!pc) return;
    if (GameObject* back = pc->BackFootAnimation.get())
        if (auto* a = back->getComponent<Animation>()) a->setSpeed("jiojio-2", speed);
    if (GameObject* front = pc->FrontFootAnimation.get())
        if (auto* a = front->getComponent<Animation>()) a->setSpeed("jiojio-1", speed);
}

}  // namespace hh::CharacterStatus
