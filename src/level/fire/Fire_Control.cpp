/*
 * Puts a flame out on contact with water and relights it after a delay. A contact runs FireOff and
 * then Firecover, whose wait ends in FireAgain. UpdateFire rebuilds the same state from the room
 * stamp, so it can join a wait that is already part over. The enabled flag of the flame's Animator
 * is what burning() takes as the current state.
 */
#include "Fire_Control.h"

#include "FlameParts.h"
#include "level/contacts/CharacterContact.h"
#include "level/objects/RoomState.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace hh {

using namespace flameparts;

void Fire_Control::visitFields(FieldVisitor& v) {
    v.field("smoke", smoke);
    v.field("MyAudiosourceforFire", MyAudiosourceforFire);
    v.field("smokeaudioclip", smokeaudioclip);
    v.field("fire", fire);
    v.field("RecoverTime", RecoverTime);
}

void Fire_Control::onEnable() {
    UpdateFire();
}

void Fire_Control::onApplicationPause(bool) {
    // The pause flag is ignored, so pausing and resuming both schedule a check.
    invoke("UpdateFire", 0.1f, [this] { UpdateFire(); });
}

bool Fire_Control::burning() const {
    Animator* flame = fire.get();
    return flame && flame->enabled();
}

void Fire_Control::setFlame(bool on) {
    Animator* flame = fire.get();
    // The sprite and collider are reached through the Animator's object, so without the Animator
    // nothing is switched and burning() stays false.
    if (!flame) return;
    setOn(flame, on);
    setOn(flame->gameObject().getComponent<SpriteRenderer>(), on);
    setOn(flame->gameObject().getComponent<Collider2D>(), on);
}

void Fire_Control::onTriggerEnter(Collider2D& other) {
    bool water = other.gameObject().compareTag("PlayerWater");
    if (!water && !other.gameObject().compareTag("Dizz")) return;
    if (AudioSource* audio = MyAudiosourceforFire.get(); audio && !smokeaudioclip.empty())
        audio->playOneShot(smokeaudioclip);
    puff(smoke.get());
    FireOff();
    // A Dizz contact skips this stamp but still puts the flame out and starts the wait on this
    // copy.
    if (water) charactercontact::stampBy(charactercontact::characterOf(other), gameObject().name());
    Firecover(kRecoverSeconds);
}

void Fire_Control::FireOff() {
    if (AudioSource* audio = MyAudiosourceforFire.get()) audio->stop();
    setFlame(false);
}

void Fire_Control::FireAgain() {
    if (Animator* puffs = smoke.get()) setShown(&puffs->gameObject(), false);
    if (AudioSource* audio = MyAudiosourceforFire.get()) audio->play();
    setFlame(true);
}

void Fire_Control::Firecover(float time) {
    // A second splash must restart the full wait; an earlier sequence left running would relight
    // too soon.
    stopAllSequences();
    startSequence().wait(time).then([this] { FireAgain(); });
}

void Fire_Control::UpdateFire() {
    std::optional<int32_t> elapsed = roomstate::elapsedSince(world(), gameObject().name());
    // With no stamp the flame keeps the state it already has.
    if (!elapsed) return;
    // A stamp a little ahead of this clock counts as just now.
    if (*elapsed < 0) elapsed = 0;
    if (*elapsed < kRecoverMs) {
        FireOff();
        // A stamp 12,000 ms old leaves 30 - 12 = 18 s to wait; one clamped to 0 leaves the full 30
        // s.
        RecoverTime = kRecoverSeconds - static_cast<float>(*elapsed) / 1000;
        Firecover(RecoverTime);
    } else if (!burning()) {
        // The time has run out while the flame is still off, so any wait left over is dropped
        // before relighting at once.
        stopAllSequences();
        FireAgain();
    }
}

}  // namespace hh
