/*
 * Replaces the level's placeholders with networked objects on the host, and hides the placeholders
 * on every device.
 */
#include "RoomObj_Control.h"

#include <vector>

#include "RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "room/board/UIManager.h"

namespace hh {

void RoomObj_Control::visitFields(FieldVisitor& v) {
    v.field("moveobj_Recovertime", moveobj_Recovertime);
}

void RoomObj_Control::start() {
    // Published before anything is created, because RoomObj::takeStartingPose finds its place
    // through the board.
    if (UIManager* board = UIManager::Instance(world())) board->roomposmanager = &gameObject();
    std::vector<Transform*> places = transform().children();
    // Only the host of a room creates them; the service replays the creations to the others.
    if (roomstate::inRoom(world()) && roomstate::isMasterClient(world())) {
        roomstate::create(world(), "RoomOBJ_Control", {}, 0, true);
        for (Transform* place : places)
            if (!roomstate::create(world(), place->gameObject().name(), place->position(),
                                   place->localEulerZ(), true))
                world().log().warning("房间物体模板缺失：" + place->gameObject().name());
    }
    // Hidden rather than destroyed: room objects still read their home pose from these children by
    // index.
    for (Transform* place : places) place->gameObject().setActive(false);
}

}  // namespace hh
