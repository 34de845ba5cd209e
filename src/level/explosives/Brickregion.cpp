/*
 * Hides the placeholder sprites on every copy, then lets the host create a room-owned brick at
 * each placeholder's position and angle. `built` counts only the bricks that were really created.
 */
#include "Brickregion.h"

#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace hh {

void Brickregion::visitFields(FieldVisitor& v) {
    v.field("built", built);
}

void Brickregion::start() {
    for (Transform* place : transform().children())
        if (auto* sprite = place->gameObject().getComponent<SpriteRenderer>())
            sprite->setEnabled(false);
    if (!roomstate::isMasterClient(world())) return;
    for (Transform* place : transform().children())
        if (roomstate::create(world(), "Brick_Wall", place->position(), place->localEulerZ(), true))
            ++built;
}

}  // namespace hh
