/*
 * Plays a clip on entry and then follows one of two paths, chosen by OnceTrigger. A plate counts
 * who is inside and plays the second clip when the count falls to zero. A one-shot object switches
 * its collider off, stamps the room, and gets the collider back in frameStep once the clip has
 * ended. Enabling and app pauses lead to UpdateObj, which works out the clip position from the
 * stamp.
 */
#include "InterActiveObj.h"

#include "CharacterContact.h"
#include "level/objects/RoomObj.h"
#include "level/objects/RoomState.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace hh {

void InterActiveObj::visitFields(FieldVisitor& v) {
    v.field("Ani", Ani);
    v.field("AniName1", AniName1);
    v.field("AniName2", AniName2);
    v.field("OnceTrigger", OnceTrigger);
    v.field("MyColli", MyColli);
    v.field("InsideCount", InsideCount);
}

// The references must be set before UpdateObj, which uses both. An Ani chosen in content is kept.
void InterActiveObj::onEnable() {
    MyColli = gameObject().getComponent<Collider2D>();
    if (!Ani) Ani = gameObject().getComponent<Animation>();
    if (OnceTrigger) UpdateObj();
}

bool InterActiveObj::isDeadBody(const Collider2D& other) {
    if (!other.gameObject().compareTag("GouOBJ")) return false;
    auto* ro = other.gameObject().getComponent<RoomObj>();
    return ro && ro->personalobj && ro->deadbody;
}

void InterActiveObj::onTriggerEnter(Collider2D& other) {
    bool body = isDeadBody(other);
    if (!body && !other.gameObject().compareTag("Player")) return;
    ++InsideCount;
    Animation* ani = Ani.get();
    if (ani) {
        if (body) ani->stop();
        ani->rewind(AniName1);
        ani->play(AniName1);
    }
    if (!OnceTrigger) return;
    // With the collider off, the clip cannot be set off again while it runs.
    if (Collider2D* own = MyColli.get()) own->setEnabled(false);
    // stampBy writes only for a character owned here, so one copy records the moment. A dead body
    // plays the clip but leaves no stamp.
    if (!body) charactercontact::stampBy(charactercontact::characterOf(other), gameObject().name());
}

void InterActiveObj::onTriggerExit(Collider2D& other) {
    if (OnceTrigger || AniName2.empty()) return;
    if (!isDeadBody(other) && !other.gameObject().compareTag("Player")) return;
    --InsideCount;
    // With two inside, the first exit leaves 1 and nothing plays; the second leaves 0 and plays
    // AniName2.
    if (InsideCount <= 0)
        if (Animation* ani = Ani.get()) ani->play(AniName2);
}

void InterActiveObj::frameStep() {
    if (!OnceTrigger) return;
    Animation* ani = Ani.get();
    Collider2D* own = MyColli.get();
    if (ani && own && !ani->isPlaying() && !own->enabled()) own->setEnabled(true);
}

// The flag is ignored, so pausing and resuming both schedule the restore.
void InterActiveObj::onApplicationPause(bool) {
    if (OnceTrigger) invoke("UpdateObj", 0.1f, [this] { UpdateObj(); });
}

void InterActiveObj::UpdateObj() {
    // The object's name is the key, as in onTriggerEnter, so one-shot objects of the same name
    // would share one moment.
    std::optional<int32_t> elapsed = roomstate::elapsedSince(world(), gameObject().name());
    Animation* ani = Ani.get();
    if (!elapsed || !ani) return;
    float lengthMs = ani->length(AniName1) * 1000;
    float remaining = static_cast<float>(*elapsed) - lengthMs;
    // For a 2 s clip, 500 ms elapsed gives -1500, so play continues from 0.5 s; 3000 ms gives
    // 1000, so a clip still playing jumps to its end at 2 s.
    if (remaining < 0) {
        ani->setTime(AniName1, static_cast<float>(*elapsed) / 1000);
        ani->play(AniName1);
        if (Collider2D* own = MyColli.get()) own->setEnabled(false);
    } else if (ani->isPlaying()) {
        ani->stop();
        ani->setTime(AniName1, lengthMs / 1000);
        ani->play(AniName1);
    }
}

}  // namespace hh
