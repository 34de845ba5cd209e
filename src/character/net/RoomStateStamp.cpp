// The character's room-state stamp, which level objects ask of the character that changed them.
#include "character/model/PlayerController.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/net/world/NetworkView.h"

namespace hh {

void PlayerController::ChangeRoomInfo(const std::string& ObjName) {
    roomstate::stampBy(gameObject().getComponent<NetworkView>(), ObjName);
}

}  // namespace hh
