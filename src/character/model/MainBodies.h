#pragma once

#include <string_view>

namespace hh {

class PlayerController;
class UIManager;

// The main body of the player with `userId` among the level's characters; null when the board,
// the id or such a character is missing.
PlayerController* mainBodyOf(const UIManager* board, std::string_view userId);

}  // namespace hh
