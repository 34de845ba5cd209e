/*
 * Turns placeholder children into room creatures: in a room the master client creates one per
 * child, by name, and every copy then hides the placeholders, also when offline. A failed creation
 * only logs a warning.
 */
#include "Animals.h"

#include <vector>

#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hh {

void Animals::start() {
    std::vector<Transform*> places = transform().children();
    if (roomstate::inRoom(world()) && roomstate::isMasterClient(world()))
        for (Transform* place : places)
            if (!roomstate::create(world(), place->gameObject().name(), place->position(), 0, true))
                world().log().warning("动物模板缺失：" + place->gameObject().name());
    for (Transform* place : places) place->gameObject().setActive(false);
}

}  // namespace hh
