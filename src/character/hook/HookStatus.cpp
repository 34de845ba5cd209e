// The one place where the hook's status changes (the stream reader mirrors the owner's).
#include "character/model/PlayerController.h"

namespace hh {

void PlayerController::setHookStatus(Gouzi_Status status) {
    Mygouzi_Status = status;
}

}  // namespace hh
