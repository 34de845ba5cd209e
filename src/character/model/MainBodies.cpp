/*
 * Scans the board's character list in order and returns the first main body whose owner id
 * matches, skipping empty references and clones.
 */
#include "MainBodies.h"

#include "character/model/PlayerController.h"
#include "room/board/UIManager.h"

namespace hh {

PlayerController* mainBodyOf(const UIManager* board, std::string_view userId) {
    if (!board || userId.empty()) return nullptr;
    for (const auto& ref : board->AllPlayers)
        if (PlayerController* pc = ref.get(); pc && pc->IsBenti && pc->My_UserID == userId)
            return pc;
    return nullptr;
}

}  // namespace hh
