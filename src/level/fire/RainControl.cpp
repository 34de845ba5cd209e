/*
 * Turns a first visit by a player into repeated showers created by the host. onTriggerStay sets
 * drop, and frameStep then compares the level clock with checktime.
 */
#include "RainControl.h"

#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

namespace hh {

void RainControl::visitFields(FieldVisitor& v) {
    v.field("raintime", raintime);
    v.field("checktime", checktime);
    v.field("drop", drop);
    v.field("showers", showers);
}

void RainControl::start() {
    // The hidden children still serve as a list of template names, positions and angles.
    for (Transform* place : transform().children()) place->gameObject().setActive(false);
}

void RainControl::onTriggerStay(Collider2D& other) {
    if (other.gameObject().compareTag("Player")) drop = true;
}

void RainControl::frameStep() {
    if (!drop || !roomstate::isMasterClient(world())) return;
    float now = static_cast<float>(world().time().timeSinceLevelLoad());
    // With raintime 10 and checktime 0, a visit at 4 s brings rain just after 10 s, and one at 25
    // s brings it at once.
    if (now - checktime <= static_cast<float>(raintime)) return;
    checktime = now;
    ++showers;
    for (Transform* place : transform().children())
        roomstate::create(world(), place->gameObject().name(), place->position(),
                          place->localEulerZ(), true);
}

}  // namespace hh
