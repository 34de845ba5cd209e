// The in-room controller's hammer operations, forwarded to the character the player steers.
#include "character/model/PlayerController.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

// The main body when it is active and can move, else the clone when it is.
PlayerController* hammerHolder(UIManager& board) {
    for (PlayerController* pc : {board.FirstPlayer.get(), board.SecondPlayer.get()})
        if (pc && pc->Is_Actived && pc->Moveable) return pc;
    return nullptr;
}

}  // namespace

void UIManager::Hammer() {
    if (PlayerController* pc = hammerHolder(*this)) pc->Hammer_Pressed = true;
}

void UIManager::HammerHold() {
    if (PlayerController* pc = hammerHolder(*this)) pc->HammerHold();
}

}  // namespace hh
