/*
 * Moves the hedgehog on its owner's copy by choosing one of three behaviours per step: chase, walk
 * or stand. A chase comes first and ends the step early, so the timed walk only shows when nobody
 * suitable is near. `startWalk` merely sets the direction and the `randomwalk` flag, which
 * `frameStep` then reads.
 */
#include "ciwei.h"

#include "CreatureMoves.h"
#include "character/model/PlayerController.h"
#include "level/contacts/CharacterContact.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {

using namespace creaturemoves;

namespace {

// Counts active children and stops at the limit, so the result never exceeds 30. A character
// without a stick parent counts as having none and can be chased.
int thornsShowing(const PlayerController& pc) {
    GameObject* sticks = pc.Stick_Parent.get();
    if (!sticks) return 0;
    int n = 0;
    for (Transform* t : sticks->transform().children()) {
        if (t->gameObject().activeSelf()) ++n;
        if (n >= ciwei::kThornLimit) break;
    }
    return n;
}

}  // namespace

void ciwei::visitFields(FieldVisitor& v) {
    v.field("layer", layer);
    v.field("myani", myani);
    v.field("RB", RB);
    v.field("randomwalk", randomwalk);
    v.field("speed", speed);
    v.field("zhui", zhui);
}

void ciwei::start() {
    if (!RB) RB = gameObject().getComponent<Rigidbody2D>();
    if (!myani) myani = gameObject().getComponent<Animator>();
    invokeRepeating("walk", 0, 8, [this] { startWalk(); });
}

void ciwei::startWalk() {
    if (!ownedHere(*this)) return;
    randomwalk = true;
    // The random number decides only the side: zero or less gives -6, above zero gives 6.
    speed = world().random().range(-1.0f, 1.0f) <= 0 ? -6 : 6;
    startSequence().wait(2).then([this] { randomwalk = false; });
}

void ciwei::setIdle(bool idle) {
    // Writes the animator flag only when it changes, as this is called every step.
    if (Animator* a = myani.get(); a && a->getBool("idle") != idle) a->setBool("idle", idle);
}

void ciwei::frameStep() {
    if (!ownedHere(*this)) return;
    zhui = false;
    for (Collider2D* hit : look(*this, 5, layer)) {
        PlayerController* pc = charactercontact::characterOf(*hit);
        if (!pc || thornsShowing(*pc) >= kThornLimit) continue;
        zhui = true;
        setIdle(false);
        Vec2 them = pc->transform().position().xy();
        face(transform(), them.x > transform().position().x);
        // At 4 units a second, a fixed step of 0.02 s moves it 0.08 units.
        stepTowards(transform(), them, 4 * world().time().fixedDeltaTime());
        break;
    }
    if (zhui) return;
    Rigidbody2D* rb = RB.get();
    if (randomwalk) {
        setIdle(false);
        if (rb) rb->setVelocity({static_cast<float>(speed), 0});
        face(transform(), speed > 0);
    } else {
        stopHorizontal(rb);
        setIdle(true);
    }
}

}  // namespace hh
