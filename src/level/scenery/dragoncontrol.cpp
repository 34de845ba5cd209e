#include "dragoncontrol.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace hh {

void dragoncontrol::visitFields(FieldVisitor& v) {
    v.field("stop", stop);
    v.field("myani", myani);
    v.field("trigger", trigger);
}

void dragoncontrol::onEnable() {
    myani = gameObject().getComponent<Animation>();
    if (Animation* a = myani.get()) a->play("Dragon_Fly");
}

void dragoncontrol::onTriggerEnter(Collider2D& other) {
    Animation* a = myani.get();
    if (stop || !a || !other.gameObject().compareTag("DragonStop")) return;
    a->stop();
    stop = true;
    a->rewind("Dragon_Watch");
    a->play("Dragon_Watch");
    trigger = &other.gameObject();
    other.gameObject().setActive(false);
    // Each zone comes back on its own: a second stop within the 120 s must not keep the first
    // zone hidden for good.
    Ref<GameObject> zone = trigger;
    invoke("Showgain", kZoneRestSeconds, [this, zone] { Showgain(zone.get()); });
}

void dragoncontrol::Showgain(GameObject* zone) {
    if (zone) zone->setActive(true);
}

void dragoncontrol::frameStep() {
    Animation* a = myani.get();
    if (!stop || !a || a->isPlaying()) return;
    stop = false;
    a->play("Dragon_Fly");
}

}  // namespace hh
