/*
 * Null-tolerant helpers that compare the current state before switching an object or component,
 * plus the smoke puff built on them.
 */
#include "FlameParts.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace hh::flameparts {

void setShown(GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->setActive(shown);
}

bool shown(const GameObject* object) {
    return object && object->activeSelf();
}

void setOn(Component* component, bool on) {
    if (component && component->enabled() != on) component->setEnabled(on);
}

void puff(Animator* smoke) {
    if (!smoke) return;
    // Shown before playing, because relit flames and torches hide this object again.
    setShown(&smoke->gameObject(), true);
    smoke->play("smoke", 0);
}

}  // namespace hh::flameparts
