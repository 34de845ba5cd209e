// The one place where the character's status changes (the stream reader mirrors the owner's).
#include "character/model/PlayerController.h"

namespace hh {

void PlayerController::setStatus(Player_Status status) {
    My_Character = status;
}

}  // namespace hh
