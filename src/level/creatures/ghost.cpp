/*
 * Steers the ghost on its owner's copy towards the first character found, and ends it either by
 * age or by light. Contact with light is handled on each copy by itself, without a message, so
 * each hides its own picture. Only the owner removes the object, through `goAway`.
 */
#include "ghost.h"

#include "CreatureMoves.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace hh {

using namespace creaturemoves;

void ghost::visitFields(FieldVisitor& v) {
    v.field("layer", layer);
    v.field("smoke", smoke);
    v.field("vanishing", vanishing);
}

void ghost::start() {
    // Without an assigned `smoke`, the second child is used; the first is treated as the eyes in
    // `onTriggerEnter`.
    if (!smoke && transform().childCount() > 1) smoke = &transform().child(1)->gameObject();
    if (ownedHere(*this)) invoke("life", kLife, [this] { goAway(); });
}

void ghost::goAway() {
    cancelAllInvokes();
    roomstate::destroy(gameObject());
}

void ghost::frameStep() {
    if (vanishing || !ownedHere(*this)) return;
    auto hits = look(*this, 8, layer);
    if (hits.empty()) return;
    Vec2 them = hits.front()->transform().position().xy();
    // Its picture looks left: a positive scale faces a character on its left.
    face(transform(), them.x < transform().position().x);
    stepTowards(transform(), them, 2 * world().time().fixedDeltaTime());
}

void ghost::onTriggerEnter(Collider2D& other) {
    if (vanishing || !other.gameObject().compareTag("Light")) return;
    // Set before anything else, so a second light changes nothing and the chase stops.
    vanishing = true;
    if (auto* sr = gameObject().getComponent<SpriteRenderer>()) sr->setEnabled(false);
    if (transform().childCount() > 0)
        if (auto* eyes = transform().child(0)->gameObject().getComponent<SpriteRenderer>())
            eyes->setEnabled(false);
    if (auto* box = gameObject().getComponent<BoxCollider2D>()) box->setEnabled(false);
    if (GameObject* puff = smoke.get()) puff->setActive(true);
    if (ownedHere(*this)) {
        // The age timer is dropped so that it cannot cut short the second in which the smoke
        // shows. A ghost lit at 9.5 s goes at 10.5 s.
        cancelInvoke("life");
        invoke("vanish", 1, [this] { goAway(); });
    }
}

}  // namespace hh
