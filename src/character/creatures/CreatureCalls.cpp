// The character's calls into the creature holding it; without one they do nothing.
#include "character/creatures/CreatureHold.h"
#include "character/model/PlayerController.h"

namespace hh {

void PlayerController::Leavedog() {
    if (auto* hold = gameObject().getComponent<CreatureHold>()) hold->releaseBody(*this);
}

void PlayerController::FenshenLeavedog() {
    if (auto* hold = gameObject().getComponent<CreatureHold>()) hold->releaseClone(*this);
}

}  // namespace hh
