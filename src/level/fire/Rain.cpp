/*
 * Adds up frame time on the host's own copy and destroys the object once the sum passes
 * destroytime.
 */
#include "Rain.h"

#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"

namespace hh {

void Rain::visitFields(FieldVisitor& v) {
    v.field("destroytime", destroytime);
    v.field("time", time);
}

void Rain::frameStep() {
    auto* view = gameObject().getComponent<NetworkView>();
    if (gone_ || (view && !view->isMine()) || !roomstate::isMasterClient(world())) return;
    time += world().time().deltaTime();
    if (time > destroytime) {
        // Set before the destroy call, so later frames cannot ask for it twice.
        gone_ = true;
        roomstate::destroy(gameObject());
    }
}

}  // namespace hh
