// Steps of the character's loops that belong to bonds, creatures and custom looks. They are
// called at their places in the loops so the order is already fixed; until those parts are
// built they do nothing.
#include "character/model/PlayerController.h"

namespace hh {

// Creatures and bonds.
void PlayerController::FenshenLeavedog() {}
void PlayerController::repositionsecondplayer() {}
void PlayerController::clearrelaforfenshen() {}

// Custom looks.
void PlayerController::loadcustomcharacterfromsaving(const std::string&) {}
void PlayerController::loadcustomchuizifromsaving(const std::string&) {}

}  // namespace hh
