#include "character/accessories/pifeng.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {

namespace {
constexpr float kAboveCharacter = 0.3f;
}

void pifeng::onEnable() {
    // The cape sits under the group's accessories: its great-grandparent is the group, whose
    // first child is the character.
    Transform* t = &transform();
    for (int up = 0; up < 3 && t; ++up) t = t->parent();
    if (t && t->childCount() > 0) character = t->child(0)->gameObject().getComponent<Rigidbody2D>();
    if (transform().childCount() > 0)
        myrig = transform().child(0)->gameObject().getComponent<Rigidbody2D>();
}

void pifeng::fixedStep() {
    Rigidbody2D* body = character.get();
    Rigidbody2D* anchor = myrig.get();
    if (!body || !anchor) return;
    // A closed clone takes its cape away with it.
    bool shown = body->gameObject().activeInHierarchy();
    for (Transform* piece : transform().children())
        if (piece->gameObject().activeSelf() != shown) piece->gameObject().setActive(shown);
    if (!shown) return;
    anchor->setPosition(body->position() + Vec2{0, kAboveCharacter});
    anchor->setVelocity(body->velocity());
}

}  // namespace hh
